#pragma once

#include "core/ModuleClass.h"

#include <vector>

class Machine;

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

// The pointer and every return link, held by the records they name while
// program memory changes under them (a program or module removed, a listing
// replaced, a module's lists put back): at its end each index names the same
// module and program again. A pointer whose program or module went stands at
// the top of user memory, as CLP leaves it, and one past the end of its
// listing at the top of its program, as a memory file's is read; a link
// into a program that went is cleared. Nothing else moves.
class Anchor {
  public:
    explicit Anchor(Machine& m);
    ~Anchor();
    Anchor(const Anchor&) = delete;
    Anchor& operator=(const Anchor&) = delete;

  private:
    // A module and a program by identity, with the indexes they had.
    struct Place {
        ModulePtr module;
        ProgramPtr program;  // null: no program
        int moduleAt = -1;
        int programAt = -1;
    };
    struct Link {
        ProgramPtr owner;
        Place to;
    };
    Place placeOf(int module, int program) const;
    // Finds the place again: false when its module or program has gone.
    bool find(Place& place) const;

    Machine& m_;
    bool pointed_ = false;
    Place pointer_;
    std::vector<Link> links_;
};

}  // namespace ProgramPointer
