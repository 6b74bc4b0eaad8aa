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

// Whether a character of the name may stand for a sign: one that sign()
// reads as a sign, or one that folds as a sign does (the Greek capital mu is
// µ in upper case). A name holding none is the same as another exactly when
// the two compare equal ignoring case.
bool holdsSign(QStringView name);

// One name compared with many, as the label search does: same(), with the
// question whether the name holds a sign answered once, so that the many
// names without any cost no more than a compare ignoring case.
class Searched {
  public:
    explicit Searched(const QString& name) : name_(name), signs_(holdsSign(name)) {}

    bool matches(QStringView other) const {
        if (other.size() != name_.size()) return false;
        return signs_ ? same(other, name_) : other.compare(name_, Qt::CaseInsensitive) == 0;
    }

  private:
    QString name_;
    bool signs_;
};

// The name as the function table spells its mnemonics: the signs as sign()
// gives them, every other character in upper case.
QString spelled(QStringView name);

}  // namespace NameMatch
