#pragma once

class Machine;

// Circular functions of an angle in the current angle mode. In DEG and GRAD
// the angle is reduced exactly in its own unit before it becomes radians, so
// large angles lose nothing and quarter turns give exact 0 and 1.
namespace AngleMath {

struct SinCos {
    double sin;
    double cos;
};

SinCos sinCos(const Machine& m, double angle);

}  // namespace AngleMath
