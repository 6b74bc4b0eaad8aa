#pragma once

class Machine;

namespace Calculator {

// PACK: removes the gaps of program memory (the built-in protocol). Performed
// in PRGM mode too, and never recorded. Always 0.
int PACK(Machine& m, bool execute);

// The packing pass over the user memory (module 0; application modules are
// never touched): programs without lines go, empty lines go, and a program
// whose last line is not END gets one. A program whose lines were all empty
// keeps its record with a single END. The pointer keeps addressing the same
// line; when its own line or program went, it moves to what followed (or to
// the last one), never onto something removed.
void PackMemory(Machine& m);

// The action of TPacking: the PACKING message has stood its 200 ms.
void TPacking_Action(Machine& m);

}  // namespace Calculator
