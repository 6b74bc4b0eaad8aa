#pragma once

class Machine;

// Program run: the run timer's tick and the engine functions that start,
// stop, pause and call programs (the built-in protocol).
namespace Calculator {

int RUNSTOP(Machine& m, bool execute);
int PSE(Machine& m, bool execute);
// Also the dispatch's answer to any name that no routine has: it reads the
// instruction from Sequence.
int XEQ(Machine& m, bool execute);
// The run timer's action: executes one program line.
void TRun_Action(Machine& m);

}  // namespace Calculator
