#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// When two names are one name. The ALPHA keyboard types the calculator's own
// codes for its four signs (12 µ, 13 ∆, 29 ≠, 126 Σ), while the function
// table, the editor and files spell them as Unicode signs; a user may also
// write the Greek capital sigma for the summation sign. Names that differ
// only by these, or by letter case, are the same name: the built-in lookup,
// the label search and ASN all ask here.
namespace NameMatch {

// The sign a character of a name stands for: µ (U+00B5), ∆ (U+2206), ≠
// (U+2260) or ∑ (U+2211) for the codes and the characters that mean them;
// any other character as it is.
QChar sign(QChar c);

// a and b are the same name: letter case and the spelling of the four signs
// aside. Cheap where the two already compare equal ignoring case.
bool same(QStringView a, QStringView b);

// The name as the function table spells its mnemonics: the signs as sign()
// gives them, every other character in upper case.
QString spelled(QStringView name);

}  // namespace NameMatch
