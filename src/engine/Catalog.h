#pragma once

class Machine;

namespace Calculator {

// CAT: lists catalog 1, 2 or 3 (the built-in protocol).
int CAT(Machine& m, bool execute);
// The catalog timer's action: shows the next entry of a running listing.
void TCatalog_Action(Machine& m);
// The scroll timer's action: moves an over-wide message across the display.
void TScroll_Action(Machine& m);

}  // namespace Calculator
