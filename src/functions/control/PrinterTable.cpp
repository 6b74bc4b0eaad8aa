/*
 * Enters the printer instructions in the table of built-ins, pairing each name with the BuildFns
 * routine that performs it and a mark for those that need the printer.
 */
#include "functions/Builtins.h"

#include "functions/control/PrinterFunctions.h"

namespace Builtins {

void addPrinter(Table& table) {
    using Routine = int (*)(Machine&, bool);
    const auto add = [&table](const QString& name, Routine routine, bool printerOnly) {
        // An entry is called with three arguments and a routine takes two, so the last int is
        // dropped. The routine pointer is captured by value because add's parameters are gone when
        // the entry is called.
        table.insert(name,
                     Entry{[routine](Machine& m, bool execute, int) { return routine(m, execute); },
                           printerOnly});
    };
    // Paper advance works with or without the printer; the rest need it.
    add(QStringLiteral("ADV"), BuildFns::ADV, false);
    add(QStringLiteral("NORM"), BuildFns::PNORM, true);
    add(QStringLiteral("MAN"), BuildFns::PMAN, true);
    add(QStringLiteral("PRA"), BuildFns::PPRA, true);
    add(QStringLiteral("PRSTK"), BuildFns::PPRSTK, true);
    add(QStringLiteral("PRX"), BuildFns::PPRX, true);
    add(QStringLiteral("PRFLAGS"), BuildFns::PPRFLAGS, true);
    add(QStringLiteral("PRREG"), BuildFns::PPRREG, true);
    add(QStringLiteral("PRREGX"), BuildFns::PPRREGX, true);
    add(QStringLiteral("PR\u2211"), BuildFns::PPRSUM, true);
    add(QStringLiteral("PRKEYS"), BuildFns::PPRKEYS, true);
    add(QStringLiteral("LIST"), BuildFns::PLIST, true);
    add(QStringLiteral("PRP"), BuildFns::PPRP, true);
}

}  // namespace Builtins
