#pragma once

#include "face/model/FaceScale.h"

#include <algorithm>

// The View menu's sizes: three named ones, and steps of 5 % at a time, never beyond the range the
// face is drawn in (the pictures of a larger face would no longer be allocatable).
namespace ScaleSteps {

inline constexpr int kStep = 5;

// The three sizes the View menu names (Small, Normal, Full), which it checks
// while the size set is one of them (a small screen may show the face smaller).
inline constexpr int kSmall = 50;
inline constexpr int kNormal = 75;
inline constexpr int kFull = 100;

inline int Increased(int scale) {
    return std::clamp(scale + kStep, FaceScale::kMin, FaceScale::kMax);
}

inline int Decreased(int scale) {
    return std::clamp(scale - kStep, FaceScale::kMin, FaceScale::kMax);
}

}  // namespace ScaleSteps
