/*
 * Hands the request to Qt's static beep, keeping no state.
 */
#include "shell/QtSystemBeep.h"

#include <QApplication>

void QtSystemBeep::beep() {
    QApplication::beep();
}
