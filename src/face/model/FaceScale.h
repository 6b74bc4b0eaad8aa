#pragma once

#include "core/VarsSimulator.h"

class Machine;

// The face is designed in pixels at 100 % and drawn at any scale from 50 to
// 300 %. A design length n becomes n × scale ÷ 100, formed in double precision
// and truncated, so a product a hair below a whole number drops to the number
// below (at 70 %, 180 becomes 125).
namespace FaceScale {

inline constexpr int kMin = VarsSimulator::kMinScale;
inline constexpr int kMax = VarsSimulator::kMaxScale;

// The scale brought into kMin..kMax.
int clamp(int scale);

// Brings the machine's scale setting into range and stores it back; returns
// the scale the face is drawn at (shown).
int settle(Machine& m);
// The scale the face is drawn at: the setting, or the screen's room
// (VarsSimulator::RoomScale) where that is smaller.
int shown(const Machine& m);

class Scaler {
  public:
    // The scale is clamped first.
    explicit Scaler(int scale);
    int operator()(int designLength) const { return int(double(designLength) * f_); }
    int scale() const { return scale_; }

  private:
    int scale_;
    double f_;
};

}  // namespace FaceScale
