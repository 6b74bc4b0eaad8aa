#pragma once

class Machine;

namespace Calculator {

// PACK: removes the gaps of program memory (the built-in protocol).
int PACK(Machine& m, bool execute);

}  // namespace Calculator
