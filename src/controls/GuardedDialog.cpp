/*
 * Refuses to end a dialog while CommandGate holds its window shut.
 */
#include "controls/GuardedDialog.h"

#include "controls/CommandGate.h"

bool GuardedDialog::closable(const QWidget& window) {
    return CommandGate::open(window);
}

void GuardedDialog::done(int result) {
    if (closable()) QDialog::done(result);
}
