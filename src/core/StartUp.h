#pragma once

class Machine;
struct WorkbenchSettings;

namespace General {

// The machine's share of the application's start, in this order: the cold
// start, the built-in key equivalences, then the preferences file with the
// continuous memory, whose key equivalences and settings replace the defaults
// (without a file the cold-start values and the defaults stay). The
// workbench's settings take their cold-start font and the file's values. The
// shell makes its quit timer first; the timer takes no part in the state.
void StartUp(Machine& m, WorkbenchSettings& w);

// The last step of a start: notes the overlay whose assignments the keys
// show (VarsSimulator::StartAsn), the one that holds the same assignments as
// the active ones, the current overlay first; none when no overlay does.
void NoteStartOverlay(Machine& m);

}  // namespace General
