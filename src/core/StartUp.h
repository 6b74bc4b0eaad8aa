#pragma once

class Machine;
struct WorkbenchSettings;

namespace General {

// The machine's share of the application's start, in this order: the cold
// start, the built-in key equivalences, then the preferences file with the
// continuous memory, whose key equivalences and settings replace the defaults
// (without a file the cold-start values and the defaults stay). The
// workbench's settings take their cold-start font and the file's values. The
// overlay the last run used is the current one again. The shell makes its
// quit timer first; the timer takes no part in the state.
void StartUp(Machine& m, WorkbenchSettings& w);

}  // namespace General
