#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/ProgramLine.h"
#include "shell/EditCommands.h"
#include "support/KeyPress.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

// Paste in PRGM mode takes no more than a program keeps in its file: lines
// that bring a program to exactly as many lines as a file keeps go in; a
// script line longer than a program line keeps goes in cut to it, and is
// named, alone or among other lines. (A paste of more lines than a program
// keeps is refused: ContinuousMemory's test.)
TEST(PasteLimits, APasteInPrgmModeTakesNoMoreThanAProgramKeeps) {
    const QString script = QStringLiteral("ROM RB:") + QString(70000, 'x');
    const QString cut = QStringLiteral(" was cut to the 65535 characters a program line keeps");
    const struct {
        const char* name;
        QString clip;
        qsizetype lines;
        QString lastLine;
        bool named;
    } cases[] = {
        {"lines up to the bound", QStringList(Bounds::kLines, "STOP").join('\n'), Bounds::kLines,
         "STOP", false},
        {"a long script line alone", script, 1, script.left(Bounds::kLine), true},
        {"a long script line among others", "SIN\n" + script, 2, script.left(Bounds::kLine), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        press(*t, {Key::Prgm});
        t.clipboard->contents = c.clip;
        EditCommands::MEditPaste(*t);
        const auto& programs = t->calc.userMemory().Prg;
        ASSERT_EQ(programs.size(), 1u);
        EXPECT_EQ(programs[0]->Listing.size(), c.lines);
        EXPECT_EQ(programs[0]->Listing.last(), c.lastLine);
        if (!c.named) {
            EXPECT_TRUE(t.dialogs->messages.isEmpty());
            continue;
        }
        ASSERT_EQ(t.dialogs->messages.size(), 1);
        const QString lead = c.lines > 1
                                 ? QStringLiteral("Some pasted lines did not go in as written:\n")
                                 : QStringLiteral("The pasted line did not go in as written:\n");
        EXPECT_TRUE(
            t.dialogs->messages[0].startsWith(lead + QStringLiteral("Line %1: ").arg(c.lines)));
        EXPECT_TRUE(t.dialogs->messages[0].contains(cut));
    }
}

// A text pasted into X keeps what a register keeps in its file, and a text
// cut to that says so; one that fits goes in whole, without a word.
TEST(PasteLimits, ATextPastedIntoXIsCutToWhatARegisterKeepsWithAWord) {
    for (const int length : {Bounds::kCellBytes - 3, 300}) {
        SCOPED_TRACE(length);
        TestMachine t;
        t.clipboard->contents = QString(length, 'T');
        EditCommands::MEditPaste(*t);
        const QString x = Cell::payload(t->calc.Stack[VarsCalculator::X]);
        EXPECT_EQ(x, QString(Bounds::kCellBytes - 3, 'T'));
        EXPECT_EQ(t.dialogs->messages.size(), length > x.size() ? 1 : 0);
    }
}
