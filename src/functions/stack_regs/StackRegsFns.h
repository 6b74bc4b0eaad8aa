#pragma once

#include <QString>

class Machine;

// The stack, register, statistics, mode and ALPHA built-ins. Each takes the
// phase (false: key-press preview; true: perform, or record in PRGM mode) and
// returns 0 or an error code: 1 ALPHA DATA, 2 DATA ERROR, 4 NONEXISTENT,
// 7 OUT OF RANGE. The register functions read their operand from the finished
// instruction in Sequence (see functions/RegisterOperand.h).
namespace BuildFns {

// The stack.
int ENTER(Machine& m, bool execute);     // ENTER^
int LASTX(Machine& m, bool execute);     // LASTX
int NPI(Machine& m, bool execute);       // PI
int ROLLUP(Machine& m, bool execute);    // R^
int ROLLDOWN(Machine& m, bool execute);  // RDN
int SWAPXY(Machine& m, bool execute);    // X<>Y
int CLX(Machine& m, bool execute);
int CLST(Machine& m, bool execute);

// Store, recall and exchange. op is "" for STO and RCL, or "+", "-", "*", "/"
// for the register arithmetic (ST+ ... RC/).
int STO(Machine& m, bool execute, const QString& op);
int RCL(Machine& m, bool execute, const QString& op);
int SWAPXR(Machine& m, bool execute);  // X<>

// Loop counters.
int ISG(Machine& m, bool execute);
int DSE(Machine& m, bool execute);

// The data registers as a whole.
int SIZE(Machine& m, bool execute);
int CLRG(Machine& m, bool execute);

// Statistics.
int STATADD(Machine& m, bool execute);   // ∑+
int STATDIFF(Machine& m, bool execute);  // ∑-
int MEAN(Machine& m, bool execute);
int SDEV(Machine& m, bool execute);
int STATREG(Machine& m, bool execute);  // ∑REG
int CLSUM(Machine& m, bool execute);    // CL∑

// Display and angle modes.
int FIX(Machine& m, bool execute);
int SCI(Machine& m, bool execute);
int ENG(Machine& m, bool execute);
int DEG(Machine& m, bool execute);
int RAD(Machine& m, bool execute);
int GRAD(Machine& m, bool execute);

// ALPHA and the display message.
int ARCL(Machine& m, bool execute);
int ASTO(Machine& m, bool execute);
int ASHF(Machine& m, bool execute);
int APPEND(Machine& m, bool execute);  // APPEND, >
int CLA(Machine& m, bool execute);
int AVIEW(Machine& m, bool execute);
int PROMPT(Machine& m, bool execute);
int VIEW(Machine& m, bool execute);
int CLD(Machine& m, bool execute);

}  // namespace BuildFns
