#pragma once

#include <QString>

class Machine;
class QIODevice;

// The preferences file: the simulator's settings, the program pointer, the
// flags, the key equivalences, the window places, the active USER
// assignments, the plugged modules' paths and, at its end, the continuous
// memory image. It lives in "TVK Software/ZTK" under the user's generic
// configuration folder.
namespace General {

QString PrefPath();

// Writes the preferences file atomically; false (after telling the user) when
// it could not be written whole. Clears the transient states in the machine
// as it stores them cleared.
bool PrefSave(Machine& m);
// Reads the preferences file when there is one; without one, or with one that
// cannot be used, every setting keeps its present (cold-start) value.
void PrefLoad(Machine& m);

// The same two on an open device. PrefRead says whether it took the file's
// settings (a damaged memory image after them is reported, not refused).
bool PrefWrite(Machine& m, QIODevice& device);
bool PrefRead(Machine& m, QIODevice& device);

}  // namespace General
