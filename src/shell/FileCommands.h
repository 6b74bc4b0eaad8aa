#pragma once

#include "printer/model/PrintingMode.h"

#include <functional>

class Machine;

// The commands of the File menu, one entry per item, each returning whether
// it handled the command. They choose the file through the machine's
// Dialogs, leave the file's layout to its reader and writer, report a
// failure in a message box and redraw (General::ResetCalcState). A cancelled
// chooser or window does nothing at all: an entry stays open. Quit is the
// application's own.
namespace FileCommands {

// Save Memory File: the registers part (ALPHA, data registers, stack), the
// program-memory part (user memory) or both, written atomically to the file
// the user chooses, once the entry has ended through the range test (a
// number refused there is saved as X 0, and its OUT OF RANGE shown). A
// cancelled chooser does nothing at all.
bool MFileSaveMem(Machine& m);
bool MFileSavePrg(Machine& m);
bool MFileSaveAll(Machine& m);
// Load Memory File: restores exactly the parts the file holds; a file that is
// not a memory file changes nothing. A cancelled chooser does nothing at all.
bool MFileLoadMem(Machine& m);

// Import From Text File: reads a text export back (TextImport). False once a
// file was read; true when the chooser was cancelled or the file could not be
// imported, which changes nothing (a cancel leaves the entry open too).
bool MFileImport(Machine& m);

// Export To Text File and Print: open the print and export window in that
// mode (openWindow shows it modally, set up by printingSetup(mode), and
// answers whether it printed or exported; only then is the state reset, but
// for a number keyed that the window's range test refused before it wrote,
// whose OUT OF RANGE stays shown).
bool MFileExport(Machine& m, const std::function<PrintingDone(PrintingMode)>& openWindow);
bool MFilePrint(Machine& m, const std::function<PrintingDone(PrintingMode)>& openWindow);

}  // namespace FileCommands
