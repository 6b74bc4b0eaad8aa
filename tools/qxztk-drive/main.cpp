// qxztk-drive: drives a cold-started calculator from commands on standard
// input and prints what "show", "list", "regs", "beeps" and "speech" ask for.
// A test tool; --help lists the commands.

#include "qxztk-drive/KeyDriver.h"

#include <QLocale>
#include <QTextStream>

#include <cstring>

int main(int argc, char* argv[]) {
    QTextStream out(stdout);
    if (argc > 1) {
        const bool help = std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0;
        QTextStream err(stderr);
        if (!help) err << "qxztk-drive: unknown option " << argv[1] << "\n\n";
        QTextStream& to = help ? out : err;
        to << "Usage: qxztk-drive < SCRIPT\n"
              "Drives a cold-started calculator on a manual clock. Relative file names\n"
              "are taken from the current directory.\n\n"
           << KeyDriver::help();
        return help ? 0 : 2;
    }
    // The same output on every machine: number entry writes the locale's
    // decimal separator.
    QLocale::setDefault(QLocale::c());
    KeyDriver driver;
    QTextStream in(stdin);
    driver.run(in, out);
    return 0;
}
