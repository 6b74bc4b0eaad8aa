#include "core/Machine.h"
#include "qxztk-drive/KeyDriver.h"
#include "support/KeyScript.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// The tape rows that the driver's "show" lists after the given commands, with
// PRX assigned to key 11 and PRSTK to shifted key 11 in USER mode.
QStringList shownTapeRows(const QString& commands) {
    CLocaleGuard locale;
    KeyDriver driver;
    (*driver.machine().sim.USERASN)[0] =
        QStringLiteral("PRX") + QChar(0) + QChar(0) + QStringLiteral("PRSTK") + QChar(0);
    const QString output = runScript(driver, commands + QStringLiteral("\nshow\n"));
    QStringList rows;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("tape="))) rows.append(line.mid(5));
    return rows;
}

}  // namespace

TEST(PrinterDrive, KeyedPrinterFunctionsReachTheShownTape) {
    EXPECT_EQ(shownTapeRows("sf 55\nsf 27\nkeys 72 73\nkey 11\ncf 21\nkey 31\nkey 11"),
              (QStringList{"|X=12.0000", "PRX|", "  Stack X = |12.0000", "Stack Registers :|",
                           "  Stack T = |0.0000", "  Stack Z = |0.0000", "  Stack Y = |0.0000",
                           "  Stack X = |12.0000"}));
    // Without the printer the names are no functions and nothing is printed.
    EXPECT_EQ(shownTapeRows("sf 27\nkeys 72 73\nkey 11"), QStringList{});
}
