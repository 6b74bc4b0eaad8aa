#include "qxztk-drive/KeyDriver.h"
#include "support/KeyScript.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// The lines of the driver's output that start with one of the prefixes.
QStringList drive(const QString& commands, const QStringList& prefixes) {
    KeyDriver driver;
    QStringList lines;
    for (const QString& line : runScript(driver, commands).split(QLatin1Char('\n')))
        for (const QString& p : prefixes)
            if (line.startsWith(p)) lines.append(line);
    return lines;
}

}  // namespace

TEST(ControlDrive, KeyedTestsAnswerAndProgramModeRecordsThem) {
    // 1 in X, 0 in Y; SHIFT - is X=Y?, SHIFT * is X>Y?, SHIFT 4 BEEP, SHIFT EEX RTN.
    EXPECT_EQ(drive("sf 55\nsf 21\nkeys 72\nkey 31\nkey 51\nshow\nkey 31\nkey 71\nshow\n",
                    {"display=", "tape=X"}),
              (QStringList{"display=|NO|", "tape=X=Y?|=NO", "display=|YES|", "tape=X>Y?|=YES"}));
    EXPECT_EQ(drive("key 3\nkey 31\nkey 62\nkey 31\nkey 43\nkey 31\nkey 51\nlist\n", {"0:"}),
              (QStringList{"0:0 BEEP", "0:1 RTN", "0:2 X=Y?"}));
}
