#pragma once

#include <QString>

class Machine;

namespace General {

// The display text of an error code 1..13 ("ALPHA DATA" .. "ROM").
QString ErrorText(int code);

// Reports errCode: stops a run, shows the message and prints it, or absorbs it
// once while flag 25 is set. True when it reported the error, false when it
// absorbed it: an absorbed error happened for no one, and its callers print
// nothing more of it.
bool ErrorMsg(Machine& m);

// Reports an error outside a key (a command, a click of the memory viewer)
// as the keys report theirs, and shows it.
void ShowError(Machine& m, int code);

// Cancels pending entry, prompt, catalog and message, clears the transient
// flags and redraws. An entry closes as anything but a function closes it
// (Calculator::CloseEntry); a number refused there is reported at the end.
void ResetCalcState(Machine& m);

}  // namespace General
