#pragma once

class Machine;

namespace General {

// The machine's share of the application's start, in this order: the cold
// start, the built-in key equivalences, then the preferences file with the
// continuous memory, whose key equivalences and settings replace the defaults
// (without a file the cold-start values and the defaults stay). The shell
// makes its quit timer first; the timer takes no part in the state.
void StartUp(Machine& m);

}  // namespace General
