#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

class Machine;

// The characters typed on the computer keyboard that press each calculator
// key. An equivalence list holds character codes written with at least three
// digits ("013,003,110"), comma-separated, in the order they were added.
//
// A code is a whole character's (its Unicode code point), one beyond the
// 16-bit range too: 😀 is 128512, written with all its digits as 8364 (€) is.
// Lists written before whole characters were kept hold such a character as
// the first half of its UTF-16 form (55357 for every emoji of 😀's block):
// read as they stand, that code matches no typed character, and its label
// shows that it names none.
namespace General {

// Sets all 39 lists of VarsSimulator.KeyEquiv to the built-in table.
void DefaultKeyboard(Machine& m);
// The built-in list of face key index 0..38.
QString DefaultKeyEquiv(int index);

// The code of the key a text was typed with: its first whole character's,
// -1 for an empty text.
int KeyCode(QStringView text);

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
