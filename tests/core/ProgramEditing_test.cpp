/*
 * Drives the three program editing calls on a simulated calculator and checks what they do to a
 * program's listing, to the current position and to the display register. A test builds a
 * TestMachine, fills its memory, sets the pointer, makes the call and then reads that state back.
 * The pointer is shared by the three calls: inserting moves it forward, removing moves it back,
 * and the display call only reads it. Most tests are tables of rows, with a new machine for every
 * row so that nothing carries over.
 */
#include "core/ProgramEditing.h"
#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/Preferences.h"
#include "engine/Entry.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <tuple>

using ProgramEditing::InsertLine;
using ProgramEditing::PrgLineDsp;
using ProgramEditing::RemoveLine;

namespace {

// The current position as module, program and line, in that order, so one comparison covers the
// three. Indexes count from 0; line -1 is the top, before the first line, and program -1 means
// that no program is current. Module 0 is user memory.
std::tuple<int, int, int> pointer(const Machine& m) {
    return {m.calc.currMod, m.calc.currPrg, m.calc.currLine};
}

// A line's text carries its original index, so after an edit the listing itself shows which lines
// moved or went: removing index 1 of three leaves L0, L2.
QStringList lines(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("L%1").arg(i);
    return out;
}

}  // namespace

// The plus sign goes only from a signed number that starts with a digit: "+12" becomes "12", while
// "+.5" keeps its sign. A lone "+" is the addition instruction and must survive whole, as must a
// text line that begins with a quote.
TEST(InsertLine, StoresPositiveNumbersWithoutTheirSign) {
    const struct {
        const char* keyed;
        const char* stored;
    } rows[] = {
        {"+12", "12"},    {"-12", "-12"},       {"+1E+5", "1E+5"}, {"+.5", "+.5"},
        {"10^X", "10^X"}, {"\"1ABC", "\"1ABC"}, {"+", "+"},
    };
    for (const auto& row : rows) {
        TestMachine t;
        EXPECT_EQ(InsertLine(*t, QString::fromUtf8(row.keyed)), 0);
        EXPECT_EQ(t->calc.userMemory().Prg.at(0)->Listing,
                  QStringList{QString::fromUtf8(row.stored)})
            << row.keyed;
    }
}

// Only a label with a quoted, non-empty text names the program. The word LBL matches in either
// case, but the name keeps the case keyed, so lbl"Ab" gives "Ab". Otherwise the name is "Untitled"
// and the index of the new program: after two existing records LBL"" gives "Untitled 2".
TEST(InsertLine, NewProgramIsNamedAfterItsGlobalLabel) {
    const struct {
        const char* first;
        int existing;  // empty program records already in user memory
        const char* name;
    } rows[] = {
        {"SIN", 0, "Untitled 0"},     {"LBL\"AB\"", 0, "AB"},      {"lbl\"Ab\"", 1, "Ab"},
        {"LBL\"\"", 2, "Untitled 2"}, {"LBL 01", 0, "Untitled 0"},
    };
    for (const auto& row : rows) {
        TestMachine t;
        for (int i = 0; i < row.existing; ++i)
            addProgram(*t, 0, {});
        InsertLine(*t, QString::fromUtf8(row.first));
        const auto& programs = t->calc.userMemory().Prg;
        // Fatal on purpose, because back() on an empty container is undefined.
        ASSERT_EQ(int(programs.size()), row.existing + 1);
        EXPECT_EQ(programs.back()->Name, QString::fromUtf8(row.name)) << row.first;
        EXPECT_EQ(programs.back()->Listing, QStringList{QString::fromUtf8(row.first)});
        EXPECT_EQ(pointer(*t), std::make_tuple(0, row.existing, 0));
    }
}

// The new line goes in at the pointer's line plus one: from the top, -1, it lands at 0, and from 1
// it lands at 2. A pointer past the end is first brought back to the last line, so 7 in a listing
// of three also gives 3.
TEST(InsertLine, NewLineFollowsTheCurrentLineAndBecomesCurrent) {
    const struct {
        const char* name;
        int line;
        int expectedLine;
        QStringList expected;
    } rows[] = {
        {"top", -1, 0, {"NEW", "L0", "L1", "L2"}},
        {"middle", 1, 2, {"L0", "L1", "NEW", "L2"}},
        {"last", 2, 3, {"L0", "L1", "L2", "NEW"}},
        {"beyond the last line", 7, 3, {"L0", "L1", "L2", "NEW"}},
    };
    for (const auto& row : rows) {
        TestMachine t;
        // An empty program in front puts the edited one at index 1, so a call that always wrote
        // into program 0 would be caught.
        addProgram(*t, 0, {});
        auto program = addProgram(*t, 0, lines(3));
        setPointer(*t, 0, 1, row.line);
        // Filled beforehand so that the check below proves the insertion clears the display, not
        // that it was empty from the start.
        t->calc.DispReg = QStringLiteral("x");
        InsertLine(*t, QStringLiteral("NEW"));
        EXPECT_EQ(program->Listing, row.expected) << row.name;
        EXPECT_EQ(pointer(*t), std::make_tuple(0, 1, row.expectedLine)) << row.name;
        EXPECT_TRUE(t->calc.DispReg.isEmpty());
    }
}

// With the pointer in module 1 the line goes into user memory instead, at the same program and
// line index: (1, 0, 0) inserts after L0 of user program 0 and leaves the pointer at (0, 0, 1).
TEST(InsertLine, NeverWritesIntoAnApplicationModule) {
    TestMachine t;
    auto user = addProgram(*t, 0, lines(2));
    auto plugged = addProgram(*t, 1, lines(2));
    setPointer(*t, 1, 0, 0);
    InsertLine(*t, QStringLiteral("NEW"));
    EXPECT_EQ(plugged->Listing, lines(2));
    EXPECT_EQ(user->Listing, (QStringList{"L0", "NEW", "L1"}));
    EXPECT_EQ(pointer(*t), std::make_tuple(0, 0, 1));

    // A program index that user memory lacks starts a new program there.
    setPointer(*t, 1, 5, 0);
    InsertLine(*t, QStringLiteral("SIN"));
    EXPECT_EQ(plugged->Listing, lines(2));
    // The missing index 5 is not kept. The new program is appended after the single user program,
    // so it gets index 1 and the name that goes with it.
    EXPECT_EQ(pointer(*t), std::make_tuple(0, 1, 0));
    EXPECT_EQ(t->calc.userMemory().Prg.at(1)->Name, "Untitled 1");
}

TEST(InsertLine, TracesTheLineIndexRightBeforeTheInstruction) {
    TestMachine t;
    t->setFlag(Flags::Printer, true);
    t->setFlag(Flags::PrinterEnable, true);
    for (const char* keyed : {"LBL\"A\"", "1", "+2", "+", "STO 01"})
        InsertLine(*t, QString::fromLatin1(keyed));
    const auto& rows = t->tape.rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].left, "00LBL\"A\"");
    EXPECT_EQ(rows[2].left, "022");
    EXPECT_EQ(rows[4].left, "04STO 01");

    // Without trace mode nothing reaches the tape.
    t->setFlag(Flags::PrinterEnable, false);
    InsertLine(*t, QStringLiteral("RTN"));
    EXPECT_EQ(t->tape.rows().size(), 5u);
}

// A program takes no more lines than a file keeps: at 65,535 a keyed line is
// not recorded and the user is told, the bound named; and a line keyed then
// and left open is not in the memory the continuous save writes either, which
// can therefore still write it.
TEST(InsertLine, AProgramHoldingWhatAFileKeepsTakesNoMoreLines) {
    TestMachine t;
    ProgramClass& full = addCurrentProgram(*t, QStringList(Bounds::kLines - 1, "STOP"), 0);
    full.Name = "FULL";
    InsertLine(*t, QStringLiteral("SIN"));
    ASSERT_EQ(full.Listing.size(), Bounds::kLines);
    EXPECT_EQ(full.Listing[1], "SIN");
    EXPECT_TRUE(t.dialogs->messages.isEmpty());

    InsertLine(*t, QStringLiteral("COS"));
    EXPECT_EQ(full.Listing.size(), Bounds::kLines);
    EXPECT_FALSE(full.Listing.contains("COS"));
    // Still on SIN: a refused line must not move the pointer.
    EXPECT_EQ(pointer(*t), std::make_tuple(0, 0, 1));
    EXPECT_EQ(t.dialogs->messages,
              QStringList{"The program \"FULL\" would have 65536 lines, a program keeps 65535.\n"
                          "The line was not recorded."});

    press(*t, {Key::Prgm, Key::D4, Key::D2});
    ASSERT_TRUE(t->sim.bNedit);
    const VarsCalculator closed = Calculator::ClosedEntryState(*t);
    EXPECT_EQ(closed.userMemory().Prg[0]->Listing.size(), Bounds::kLines);
    EXPECT_FALSE(General::PrefImage(*t, closed, t.settings).isEmpty());
}

TEST(RemoveLine, SingleRemovalMovesThePointerBack) {
    const QString top999 = Cell::text(QStringLiteral(".END.REG 999"));
    const struct {
        const char* name;
        int size;
        int line;
        std::tuple<int, int, int> after;
        QString disp;
    } rows[] = {
        {"only line", 1, 0, {0, -1, -1}, top999},
        {"first of three", 3, 0, {0, 0, -1}, Cell::text(QStringLiteral("00 REG 998"))},
        {"first of two", 2, 0, {0, 0, -1}, QString()},
        {"middle", 3, 1, {0, 0, 0}, QString()},
        {"last", 3, 2, {0, 0, 1}, QString()},
        {"beyond the last line", 3, 9, {0, 0, 1}, QString()},
    };
    for (const auto& row : rows) {
        TestMachine t;
        auto program = addProgram(*t, 0, lines(row.size));
        setPointer(*t, 0, 0, row.line);
        t->calc.DispReg = QStringLiteral("x");
        RemoveLine(*t, 1);
        EXPECT_EQ(program->Listing.size(), row.size - 1) << row.name;
        EXPECT_EQ(pointer(*t), row.after) << row.name;
        EXPECT_EQ(t->calc.DispReg, row.disp) << row.name;
    }
}

// Emptying a program keeps its record but leaves no program current. The next line therefore
// starts a second record, whose index 1 also gives it its name, instead of refilling the first.
TEST(RemoveLine, EmptiedProgramStaysAndTheNextLineStartsAnother) {
    TestMachine t;
    InsertLine(*t, QStringLiteral("SIN"));
    RemoveLine(*t, 1);
    ASSERT_EQ(t->calc.userMemory().Prg.size(), 1u);
    EXPECT_TRUE(t->calc.userMemory().Prg[0]->Listing.isEmpty());
    InsertLine(*t, QStringLiteral("COS"));
    ASSERT_EQ(t->calc.userMemory().Prg.size(), 2u);
    EXPECT_EQ(t->calc.userMemory().Prg[1]->Name, "Untitled 1");
    EXPECT_EQ(pointer(*t), std::make_tuple(0, 1, 0));
}

// With nothing to remove, the pointer is reset to no program, even when it stood at the top of a
// valid one, and the display shows the end line. Counts 1 and 5 cover both the single and the
// block removal.
TEST(RemoveLine, AtTheTopOrWithoutProgramRemovesNothing) {
    const struct {
        const char* name;
        int module, program, line;
    } rows[] = {
        {"top of a program", 0, 0, -1},
        {"no program", 0, -1, -1},
        {"program index out of range", 0, 4, 1},
        {"application module", 1, -1, -1},
    };
    for (const auto& row : rows) {
        for (int count : {1, 5}) {
            TestMachine t;
            auto program = addProgram(*t, 0, lines(3));
            setPointer(*t, row.module, row.program, row.line);
            RemoveLine(*t, count);
            EXPECT_EQ(program->Listing, lines(3)) << row.name;
            EXPECT_EQ(pointer(*t), std::make_tuple(0, -1, -1)) << row.name;
            EXPECT_EQ(t->calc.DispReg, Cell::text(QStringLiteral(".END.REG 997"))) << row.name;
        }
    }
}

TEST(RemoveLine, BlockStopsAtEndAndAtTheLastLine) {
    // The END is in lower case, so the match must not depend on case.
    const QStringList program{"L0", "L1", "L2", "L3", "end", "L5", "L6"};
    const struct {
        const char* name;
        int line;
        int count;
        QStringList left;
        int removed;
        std::tuple<int, int, int> after;
    } rows[] = {
        {"stops at END", 2, 5, {"L0", "L1", "end", "L5", "L6"}, 2, {0, 0, 1}},
        {"count reached", 1, 2, {"L0", "L3", "end", "L5", "L6"}, 2, {0, 0, 0}},
        {"from the first line", 0, 3, {"L3", "end", "L5", "L6"}, 3, {0, -1, -1}},
        {"on the last line", 6, 9, program, 0, {0, 0, 5}},
        {"keeps the last line", 5, 9, {"L0", "L1", "L2", "L3", "end", "L6"}, 1, {0, 0, 4}},
        {"on END", 4, 3, program, 0, {0, 0, 3}},
        {"count zero", 3, 0, program, 0, {0, 0, 2}},
    };
    for (const auto& row : rows) {
        TestMachine t;
        t->setFlag(Flags::Speech, true);
        auto p = addProgram(*t, 0, program);
        setPointer(*t, 0, 0, row.line);
        t->calc.DispReg = QStringLiteral("x");
        RemoveLine(*t, row.count);
        EXPECT_EQ(p->Listing, row.left) << row.name;
        EXPECT_EQ(pointer(*t), row.after) << row.name;
        EXPECT_TRUE(t->calc.DispReg.isEmpty()) << row.name;
        ASSERT_EQ(t.speech->said.size(), 1u) << row.name;
        // The number spoken is of lines really removed, not the count asked for, and a result of 0
        // is spoken too.
        EXPECT_EQ(t.speech->said[0].first, QStringLiteral("%1 lines removed").arg(row.removed));
        EXPECT_TRUE(t.speech->said[0].second);
    }
}

TEST(RemoveLine, BlockIsSilentWithoutSpeech) {
    TestMachine t;
    t->setFlag(Flags::Speech, false);
    addProgram(*t, 0, lines(5));
    setPointer(*t, 0, 0, 1);
    RemoveLine(*t, 2);
    EXPECT_TRUE(t.speech->said.empty());
}

// The current line is numbered index plus one and the preview index plus two, as the line that
// would come next: at index 4 they are 05 and 06. A pointer past the end counts as the last line,
// here 10 and 11, yet is left unchanged, since displaying must not move it.
TEST(PrgLineDsp, NumbersTheCurrentLineAndThePreview) {
    const QString sep(Cell::kSep);
    const struct {
        const char* name;
        int program, line;
        QString text;
        bool current;
        QString shown;
    } rows[] = {
        {"current line without its comment", 0, 4, "", true, "05 STO 01"},
        {"current line beyond the last", 0, 40, "", true, "10 L9"},
        {"current at the top", 0, -1, "", true, ".END.REG 892 "},
        {"current without program", -1, -1, "", true, ".END.REG 892 "},
        {"current, program index out of range", 3, 2, "", true, ".END.REG 892 "},
        {"preview at the top", 0, -1, "GTO __", false, "01 GTO __"},
        {"preview without program", -1, -1, "SIN", false, "01 SIN"},
        {"preview after index 4", 0, 4, "GTO __", false, "06 GTO __"},
        {"preview beyond the last line", 0, 40, "SIN", false, "11 SIN"},
        {"preview of line 100", 1, 98, "SIN", false, "100 SIN"},
        {"preview of a text cell", 0, 4, "t" + sep + "\"AB_", false, "06 \"AB_"},
    };
    for (const auto& row : rows) {
        TestMachine t;
        QStringList ten = lines(10);
        // The comment is stored within the line, so the display has to strip it to show only STO
        // 01.
        ten[4] = withComment(QStringLiteral("STO 01"), QStringLiteral("store the total"));
        addProgram(*t, 0, ten);
        // This second program reaches line number 100, showing that two digits are a minimum. The
        // 892 on the end line fits 999 less each program's lines after its first: 999 - 9 - 98.
        addProgram(*t, 0, lines(99));
        setPointer(*t, 0, row.program, row.line);
        PrgLineDsp(*t, row.text, row.current);
        EXPECT_EQ(t->calc.DispReg, Cell::text(row.shown)) << row.name;
        EXPECT_EQ(pointer(*t), std::make_tuple(0, row.program, row.line)) << row.name;
    }
}

// No program exists here, so the preview is numbered 01. The cell's kind mark "r" and its
// separator must not reach the display.
TEST(PrgLineDsp, NumberCellIsShownAsItsEntryText) {
    TestMachine t;
    t->setFlag(Flags::DecimalPoint, true);
    const QString negative = QStringLiteral("r") + Cell::kSep + QStringLiteral("-0.5");
    PrgLineDsp(*t, negative, false);
    // The entry text keeps its own cursor; its blanks are squeezed out.
    EXPECT_EQ(t->calc.DispReg, Cell::text(QStringLiteral("01 -0.5_")));

    // The open entry adds one more cursor; the positive sign is never shown.
    t->sim.bNedit = true;
    PrgLineDsp(*t, QStringLiteral("r") + Cell::kSep + QStringLiteral("+12"), false);
    EXPECT_EQ(t->calc.DispReg, Cell::text(QStringLiteral("01 12__")));
}
