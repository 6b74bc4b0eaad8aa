#pragma once

#include <QString>
#include <QStringList>

class Machine;

// The help tag of a calculator key: its function in each keyboard mode, the
// user's USER assignments and the computer keys that press it.
namespace KeyHelp {

// A key text as the help shows it: the part after "@" of a marked text
// ("n@7" shows 7, "a@65" shows 65, "s@POWER" shows POWER), a mnemonic unchanged.
QString displayForm(const QString& keyText);

// The names of the computer keys in an equivalence list ("013,003,110" names
// CR, ETX and n); a list of one field or none is read as one code, so an empty
// list names NUL.
QStringList equivalenceNames(const QString& list);

// The help tag of key index 0..38; empty while the help is switched off.
QString text(const Machine& m, int index);

}  // namespace KeyHelp
