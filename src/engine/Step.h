#pragma once

class Machine;

namespace Calculator {

// Single step and back step (the built-in protocol).
int SST(Machine& m, bool execute);
int BST(Machine& m, bool execute);

}  // namespace Calculator
