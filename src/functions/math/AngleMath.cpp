#include "functions/math/AngleMath.h"

#include "core/Machine.h"

#include <cmath>

namespace AngleMath {

namespace {

// sin and cos of t units, 0 <= t <= an eighth of a turn (quarter / 2).
SinCos eighth(double t, double quarter, double radiansPerUnit) {
    if (t == 0.0) return {0.0, 1.0};
    if (t == quarter / 2.0) {
        const double h = std::sqrt(0.5);
        return {h, h};
    }
    const double r = t * radiansPerUnit;
    return {std::sin(r), std::cos(r)};
}

}  // namespace

SinCos sinCos(const Machine& m, double angle) {
    const double k = m.DegK();
    if (m.flag(Flags::Rad) || !std::isfinite(angle))
        return {std::sin(angle * k), std::cos(angle * k)};

    const double quarter = m.flag(Flags::Grad) ? 100.0 : 90.0;
    // fmod is exact; so are the subtractions below (each operand lies within
    // a factor of two of the other).
    const double r = std::fmod(std::fabs(angle), 4.0 * quarter);
    int q = 0;
    double t = r;
    while (q < 3 && t >= quarter) {
        ++q;
        t = r - q * quarter;
    }
    // t now in [0, quarter); fold the upper half onto the lower one.
    SinCos c;
    if (t > quarter / 2.0) {
        const SinCos f = eighth(quarter - t, quarter, k);
        c = {f.cos, f.sin};
    } else {
        c = eighth(t, quarter, k);
    }
    SinCos turned;
    switch (q) {
        case 0:
            turned = c;
            break;
        case 1:
            turned = {c.cos, -c.sin};
            break;
        case 2:
            turned = {-c.sin, -c.cos};
            break;
        default:
            turned = {-c.cos, c.sin};
            break;
    }
    if (angle < 0.0) turned.sin = -turned.sin;
    // No negative zeros.
    if (turned.sin == 0.0) turned.sin = 0.0;
    if (turned.cos == 0.0) turned.cos = 0.0;
    return turned;
}

}  // namespace AngleMath
