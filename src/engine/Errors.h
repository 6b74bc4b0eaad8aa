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

// Cancels pending entry, prompt, catalog and message, clears the transient
// flags and redraws.
void ResetCalcState(Machine& m);

}  // namespace General
