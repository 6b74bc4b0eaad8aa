#pragma once

#include "core/Decimal.h"

class Machine;

// Circular functions, their inverses and the angle and coordinate
// conversions, each the exact result rounded once to ten digits. In DEG and
// GRAD an angle is first reduced exactly in decimal, to an eighth of a turn
// in its own unit, so that large angles lose nothing and exact values stay
// exact (SIN 30 is 0.5, COS 90 is 0, TAN 45 is 1). A radian angle of any
// size (1E99) is reduced by MPFR itself.
namespace AngleMath {

enum class Unit { Degrees, Radians, Grads };
// The unit of the current angle mode.
Unit unitOf(const Machine& m);

Decimal sin(const Decimal& x, Unit unit);
Decimal cos(const Decimal& x, Unit unit);
// An odd number of quarter turns gives an overflow with the sine's sign.
Decimal tan(const Decimal& x, Unit unit);
// |x| <= 1 for asin and acos.
Decimal asin(const Decimal& x, Unit unit);
Decimal acos(const Decimal& x, Unit unit);
Decimal atan(const Decimal& x, Unit unit);

Decimal degreesToRadians(const Decimal& x);
Decimal radiansToDegrees(const Decimal& x);

struct Point {
    Decimal x, y;
};
// r cos(angle) and r sin(angle).
Point polarToRectangular(const Decimal& radius, const Decimal& angle, Unit unit);
// The radius and the angle of (x, y), the angle by the point's quadrant
// (-180 < angle <= 180 in degrees); the origin gives 0 and 0.
Point rectangularToPolar(const Decimal& x, const Decimal& y, Unit unit);

}  // namespace AngleMath
