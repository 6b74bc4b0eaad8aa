/*
 * Keeps the scale setting in range, lowers it to the screen's room for drawing, and converts
 * design lengths to pixels.
 */
#include "face/model/FaceScale.h"

#include "core/Machine.h"

#include <algorithm>

namespace FaceScale {

int clamp(int scale) {
    return std::clamp(scale, kMin, kMax);
}

int settle(Machine& m) {
    m.sim.Scale = clamp(m.sim.Scale);
    return shown(m);
}

int shown(const Machine& m) {
    return std::min(clamp(m.sim.Scale), clamp(m.sim.RoomScale));
}

Scaler::Scaler(int scale) : scale_(clamp(scale)), f_(double(scale_) / 100.0) {}

}  // namespace FaceScale
