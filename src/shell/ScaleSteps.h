#pragma once

#include "face/model/FaceScale.h"

#include <algorithm>

// The View menu's size steps: 5 % at a time, never beyond the range the face
// is drawn in (the pictures of a larger face would no longer be allocatable).
namespace ScaleSteps {

inline constexpr int kStep = 5;

inline int Increased(int scale) {
    return std::clamp(scale + kStep, FaceScale::kMin, FaceScale::kMax);
}

inline int Decreased(int scale) {
    return std::clamp(scale - kStep, FaceScale::kMin, FaceScale::kMax);
}

}  // namespace ScaleSteps
