#pragma once

#include <QHash>
#include <QString>

#include <functional>

class Machine;

// The built-in functions by mnemonic, as the dispatch finds them. Each area of
// functions adds its own entries; the dispatch compares names exactly.
namespace Builtins {

// execute false: the key-press preview; true: perform (or record in PRGM
// mode). keyCodeOrIndex is two things: at a key press (execute false) the
// pressed key's row-and-column key code (0 when no key was pressed), at a
// release (execute true) the face key index 0..38 whose release completed the
// instruction (ASN reads it), 0 for a program line. Returns 0 or an error
// code (ErrorCode).
using Fn = std::function<int(Machine& m, bool execute, int keyCodeOrIndex)>;

struct Entry {
    Fn fn;
    // Printer functions exist only while the printer is attached (flag 55).
    bool printerOnly = false;
};

using Table = QHash<QString, Entry>;

void addMath(Table& table);       // arithmetic, real functions, conversions
void addStackRegs(Table& table);  // stack, registers, statistics, modes, ALPHA
void addControl(Table& table);    // labels, branches, tests, flags, ASN, sounds
void addPrinter(Table& table);    // the printer functions

// Every area's entries, built once.
const Table& table();
// The entry of a name, or null.
const Entry* find(const QString& name);

}  // namespace Builtins
