#pragma once

#include <QString>
#include <QStringList>

class Machine;

// The characters typed on the computer keyboard that press each calculator
// key. An equivalence list holds character codes written with at least three
// digits ("013,003,110"), comma-separated, in the order they were added.
namespace General {

// Sets all 39 lists of VarsSimulator.KeyEquiv to the built-in table.
void DefaultKeyboard(Machine& m);
// The built-in list of face key index 0..38.
QString DefaultKeyEquiv(int index);

// The short name of a character code: the ASCII abbreviation for 0..31, "SP"
// for 32, "DEL" for 127, else the character itself.
QString KeyText(int code);

// A code as an equivalence list writes it: "008", "127", "8364".
QString KeyEquivCode(int code);
// The list with code added at its end (no test for repeats).
QString KeyEquivAdd(const QString& list, int code);
// The names of a list's codes, in order; an empty list reads as one "NUL".
QStringList KeyEquivNames(const QString& list);
// The code a list begins with, 0 for an empty list.
int KeyEquivFirstCode(const QString& list);
// The face key index whose list holds code, the lowest one first; -1 when
// none does.
int KeyEquivIndex(const QStringList& keyEquiv, int code);

}  // namespace General
