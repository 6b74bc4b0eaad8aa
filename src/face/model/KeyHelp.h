#pragma once

#include <QString>

class Machine;

// The help tag of a calculator key: its function in each keyboard mode, the
// user's USER assignments and the computer keys that press it.
namespace KeyHelp {

// A key text as the help shows it: the part after "@" of a marked text
// ("n@7" shows 7, "a@65" shows 65, "s@POWER" shows POWER), a mnemonic unchanged.
QString displayForm(const QString& keyText);

// The help tag of key index 0..38; empty while the help is switched off.
QString text(const Machine& m, int index);

}  // namespace KeyHelp
