#include "core/Cell.h"
#include "core/KeyEquivalences.h"
#include "core/Preferences.h"
#include "shell/ChildApp.h"
#include "support/ConfigHomeGuard.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

// The application itself, in a child process, with a program in its memory
// that jumps back to a script line that fails at every pass (an endless loop
// stopped by the script's budget). The user presses R/S, waits for the error
// box and presses Return: the box's default button stops the program, and
// the calculator takes keys again (7 ENTER). The script counts its passes in
// R00, so a box that let the run go on shows there.
TEST(ScriptErrorBox, ReturnAtTheBoxStopsTheRunningProgram) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    {
        const ConfigHomeGuard guard(home.path());
        TestMachine t;
        General::DefaultKeyboard(*t);  // as a start does: R is R/S
        addCurrentProgram(
            *t,
            {QStringLiteral("LBL\"SB\""), QStringLiteral("ROM RB:MR(0) = MR(0) + 1\rDO\rLOOP"),
             QStringLiteral("GTO\"SB\"")},
            0);
        ASSERT_TRUE(General::PrefSave(*t, t.settings));
    }

    // R/S, the box, Return at it, then 7 ENTER on the calculator.
    ChildApp app(home.path(), QStringLiteral("R~\r7\r"));
    ASSERT_TRUE(app.typed()) << app.errors().toStdString();
    // Time for a box that would come back after the last one was closed.
    app.process.waitForFinished(1500);
    ASSERT_EQ(app.process.state(), QProcess::Running) << app.errors().toStdString();
    ASSERT_TRUE(app.signal(SIGTERM));
    ASSERT_TRUE(app.endsWithin(30000)) << app.errors().toStdString();

    const auto saved = savedMachine(home.path());
    ASSERT_TRUE(saved);
    TestMachine& t = *saved;
    EXPECT_EQ(Cell::value(t->calc.MREG[0]), 1.0);  // one pass, one box
    EXPECT_EQ(Cell::value(t->calc.Stack[VarsCalculator::X]), 7.0);
    EXPECT_EQ(Cell::value(t->calc.Stack[VarsCalculator::Y]), 7.0);
}
