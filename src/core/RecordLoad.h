#pragma once

#include <QString>

class Machine;

// Reading programs, overlays and modules from their own files into the
// machine, as the Programs, Overlays and Modules menus do: each record reads
// itself (from path, or from the file the user opens when path is empty) and
// reports its own faults; only a whole record is added. The menu command
// resets the calculator state afterwards; these do not.
namespace RecordLoad {

// A program appended to the user memory and made current (line 0). True when
// one was read.
bool LoadProgram(Machine& m, const QString& path = {});

// An overlay appended to the user memory's overlays. USER mode is switched
// on whatever the outcome. It becomes the current overlay, its assignments
// the active ones, only when it is selected. True when one was read.
bool LoadOverlay(Machine& m, const QString& path = {});

enum class Plug { Plugged, NotLoaded, AlreadyPlugged };

// An application module plugged in after the others and made current
// (program 0, line 0), unless a plugged module already comes from the same
// file (letter case aside). Why the file was refused, else "Can't Load the
// File !", or "Application Module already Loaded !", is shown when it is not
// plugged: one message.
Plug PlugModule(Machine& m, const QString& path = {});

}  // namespace RecordLoad
