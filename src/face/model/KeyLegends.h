#pragma once

#include <QString>

// What the face prints: the legend on each key and the gold label over each
// of keys 0..33, as the key pictures draw them (a part after "^" raised, up to
// the next blank). The pictures and the screen reader's names read the same
// texts, so that what is heard is what is seen.
namespace KeyLegends {

// The legend on key index 0..38 ("√x", "R↓", "ON"); empty out of range.
QString onKey(int index);
// The gold label over key index 0..33 ("x^2", "CATALOG"); empty out of range.
QString shifted(int index);

// A legend as a speech engine can say it: the raised parts as superscripts
// ("x^2" is "x²") and the decimal point as a point rather than a bullet.
QString spoken(const QString& legend);

// The function a key text names (a mnemonic, or the part after "@") differs
// from what the legend says, beside its spelling: "SQRT" under "√x", "ASIN"
// under "SIN^−1", but not "1/X" under "1/x" nor "-" under "−".
bool namesOtherwise(const QString& legend, const QString& function);

// The function of the key whose legend or gold label reads as text, letter
// case, blanks, raised parts and the face's own signs aside ("x≷y", "ENTER↑",
// "√X", "π", "SIN⁻¹"): the key's text, its mnemonic; "" when no key prints
// text or the key that does is no function (a digit, EEX, a mode key).
QString functionOf(QStringView text);

}  // namespace KeyLegends
