// qxztk-drive: drives a cold-started calculator from commands on standard
// input and prints what "show" and "list" ask for. A test tool.

#include "qxztk-drive/KeyDriver.h"

#include <QLocale>
#include <QTextStream>

#include <cstdio>

int main() {
    // The same output on every machine: number entry writes the locale's
    // decimal separator.
    QLocale::setDefault(QLocale::c());
    KeyDriver driver;
    QTextStream in(stdin);
    QTextStream out(stdout);
    driver.run(in, out);
    return 0;
}
