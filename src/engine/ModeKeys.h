#pragma once

#include <QString>

class Machine;

// The mode keys POWER, USER, PRGM, ALPHA and SHIFT, the ALPHA-mode functions
// and power on. They do all their work at key press.
namespace Calculator {

// A mode key by name ("POWER", "USER", "PRGM", "ALPHA", "SHIFT"). Leaves
// DownAction true and reports through errCode.
void ExqMode(Machine& m, const QString& name);

// ALPHA mode on and off (the built-in protocol; the ALPHA key performs them).
int AON(Machine& m, bool execute);
int AOFF(Machine& m, bool execute);

// Power on: leaves PRGM mode, clears flags 12..20, 24 and 25, sets 26, shows
// the display again and runs the auto-run program. Always 0.
int CON(Machine& m);
// With flag 11 set: beeps, clears the flag and starts the program at the
// pointer, if any.
void AutoRun(Machine& m);
// Switches the calculator off as the POWER key does: never records a program
// line, also in PRGM mode.
void PowerOff(Machine& m);

}  // namespace Calculator
