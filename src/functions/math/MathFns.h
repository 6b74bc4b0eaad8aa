#pragma once

class Machine;

// The arithmetic, real-function and conversion built-ins. Each takes the
// phase (false: key-press preview; true: perform, or record in PRGM mode) and
// returns 0 or an error code: 1 ALPHA DATA, 2 DATA ERROR, 7 OUT OF RANGE.
namespace BuildFns {

// Two operands: X and Y.
int ADD(Machine& m, bool execute);      // +
int DIFF(Machine& m, bool execute);     // -
int MULT(Machine& m, bool execute);     // *
int DIV(Machine& m, bool execute);      // /
int YPX(Machine& m, bool execute);      // Y^X
int MODD(Machine& m, bool execute);     // MOD
int PERCENT(Machine& m, bool execute);  // %
int PERCH(Machine& m, bool execute);    // %CH

// One operand: X.
int RECIP(Machine& m, bool execute);     // 1/X
int ABSOLUTE(Machine& m, bool execute);  // ABS
int CHS(Machine& m, bool execute);
int SQROOT(Machine& m, bool execute);  // SQRT
int XSQU(Machine& m, bool execute);    // X^2
int NSIGN(Machine& m, bool execute);   // SIGN
int INTE(Machine& m, bool execute);    // INT
int FRC(Machine& m, bool execute);
int NROUND(Machine& m, bool execute);  // RND
int FACT(Machine& m, bool execute);

int EPX(Machine& m, bool execute);    // E^X
int EPX1(Machine& m, bool execute);   // E^X-1
int ADLOG(Machine& m, bool execute);  // 10^X
int NLOG(Machine& m, bool execute);   // LN
int NLOG1(Machine& m, bool execute);  // LN1+X
int DLOG(Machine& m, bool execute);   // LOG

int SINE(Machine& m, bool execute);     // SIN
int COSINE(Machine& m, bool execute);   // COS
int TANGENT(Machine& m, bool execute);  // TAN
int ARCSIN(Machine& m, bool execute);   // ASIN
int ARCCOS(Machine& m, bool execute);   // ACOS
int ARCTAN(Machine& m, bool execute);   // ATAN

int DtoR(Machine& m, bool execute);  // D-R
int RtoD(Machine& m, bool execute);  // R-D
int PtoR(Machine& m, bool execute);  // P-R
int RtoP(Machine& m, bool execute);  // R-P

int HMS(Machine& m, bool execute);
int HR(Machine& m, bool execute);
int HMSADD(Machine& m, bool execute);  // HMS+
int HMSDIF(Machine& m, bool execute);  // HMS-
int DEC(Machine& m, bool execute);
int OCT(Machine& m, bool execute);

}  // namespace BuildFns
