#pragma once

class Machine;
class ProgramClass;

// Checks on the program pointer shared by the control functions.
namespace ProgramPointer {

// The program at (module, program), or null when either does not exist.
ProgramClass* program(Machine& m, int module, int prg);
// The program the pointer is in, or null.
ProgramClass* current(Machine& m);

// The pointer to the top of user memory, before any program.
void toTop(Machine& m);

// Moves the pointer into user memory, keeping the program and line when user
// memory has them; otherwise the pointer goes to the top of user memory.
void toUserMemory(Machine& m);

// Whether the instruction being performed was keyed: neither the running
// program's tick nor a single step performs it.
bool keyed(const Machine& m);

// Clears the return link of every program in every module. A pointer the
// user moves, or a run the user starts, leaves behind the calls a stopped
// run or an abandoned single step made: no RTN may go back into them.
void clearReturnLinks(Machine& m);

}  // namespace ProgramPointer
