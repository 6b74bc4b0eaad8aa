/*
 * Pins down how LIST and PRP put program lines on the tape: LIST takes a count and starts at the
 * program pointer, PRP takes a label and prints the program that holds it. The executing tests
 * load programs into user memory, set the pointer, run the instruction through perform() and
 * compare the tape rows and the state left in Sequence and DispReg. Result 0 means done, 2 that no
 * program line was current, and 4 that the label was not found. Results 0 and 4 leave both texts
 * empty, while 2 leaves them as they were.
 */
#include "functions/control/PrinterFixture.h"

#include "support/ProgramMemory.h"

#include <gtest/gtest.h>

namespace {

// The comment attached to STO 01 is there to show that a listing prints the bare instruction, and
// the labels show the ">" that marks a label line in place of the space.
const QStringList kFourLines = {"LBL\"AB\"", withComment("STO 01", "keep it"), "LBL 02", "END"};

QStringList tenLines() {
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("RCL %1").arg(i, 2, 10, QLatin1Char('0'));
    return lines;
}

}  // namespace

TEST(PrinterListings, ListPrintsLinesFromThePointer) {
    struct Case {
        const char* instruction;
        QStringList lines;
        int pointer;
        QStringList rows;
    };
    const Case cases[] = {
        {"LIST 002", kFourLines, 0, {"00>LBL\"AB\"", "01 STO 01"}},
        {"LIST 010", kFourLines, 0, {"00>LBL\"AB\"", "01 STO 01", "02>LBL 02", "03 END"}},
        {"LIST 000", kFourLines, 0, {}},
        {"LIST 003", tenLines(), 2, {"02 RCL 02", "03 RCL 03", "04 RCL 04"}},
        {"LIST 999", tenLines(), 9, {"09 RCL 09"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instruction);
        PrinterMachine t;
        addProgram(*t, 0, c.lines);
        setPointer(*t, 0, 0, c.pointer);
        t->calc.DispReg = Cell::text("LIST ___");
        EXPECT_EQ(t.perform(BuildFns::PLIST, c.instruction), 0);
        EXPECT_EQ(t.rows(), c.rows);
        EXPECT_EQ(t->calc.currLine, c.pointer);
        EXPECT_EQ(t->calc.Sequence, "");
        EXPECT_EQ(t->calc.DispReg, "");
    }
}

TEST(PrinterListings, ListNeedsAProgramLine) {
    // Three ways to have no current line: a program without a line, no program at all, and program
    // 3 when only program 0 exists.
    for (auto [prg, line] : {std::pair{0, -1}, std::pair{-1, -1}, std::pair{3, 0}}) {
        PrinterMachine t(true);
        addProgram(*t, 0, kFourLines);
        setPointer(*t, 0, prg, line);
        t->calc.DispReg = Cell::text("LIST ___");
        EXPECT_EQ(t.perform(BuildFns::PLIST, "LIST 002"), 2);
        EXPECT_EQ(t.rows(), QStringList{"LIST 002"});  // the trace line only
        EXPECT_EQ(t->calc.Sequence, "LIST 002");
        EXPECT_EQ(t->calc.DispReg, Cell::text("LIST ___"));
    }
}

TEST(PrinterListings, PrpPrintsTheWholeProgramOfALabel) {
    PrinterMachine t(true);
    addProgram(*t, 0, kFourLines)->Name = "AB";
    addProgram(*t, 0, {"RCL 01", "1", "LBL\"CD\"", "X^2", "END"})->Name = "Squares";
    setPointer(*t, 0, 0, 1);

    EXPECT_EQ(t.perform(BuildFns::PPRP, "PRP\"CD\""), 0);
    EXPECT_EQ(t.rows(), (QStringList{"PRP\"CD\"", "Program Memory: Program Squares", "00 RCL 01",
                                     "01 1", "02>LBL\"CD\"", "03 X^2", "04 END"}));
    // The pointer stays on the label's line.
    EXPECT_EQ(t->calc.currPrg, 1);
    EXPECT_EQ(t->calc.currLine, 2);
    EXPECT_EQ(t->calc.Sequence, "");
    EXPECT_EQ(t->calc.DispReg, "");

    // An empty name prints the program at the pointer, and needs one.
    t->tape.clear();
    setPointer(*t, 0, 0, 3);
    EXPECT_EQ(t.perform(BuildFns::PPRP, "PRP\"\""), 0);
    EXPECT_EQ(t.rows().mid(1, 2), (QStringList{"Program Memory: Program AB", "00>LBL\"AB\""}));
    EXPECT_EQ(t->tape.rowCount(), 6);
    EXPECT_EQ(t->calc.currLine, 3);

    t->tape.clear();
    setPointer(*t, 0, 0, -1);
    t->calc.DispReg = Cell::text("PRP _");
    EXPECT_EQ(t.perform(BuildFns::PPRP, "PRP\"\""), 2);
    EXPECT_EQ(t.rows(), QStringList{"PRP\"\""});
    EXPECT_EQ(t->calc.Sequence, "PRP\"\"");
    EXPECT_EQ(t->calc.DispReg, Cell::text("PRP _"));
}

TEST(PrinterListings, PrpOfAnUnknownLabel) {
    PrinterMachine t;
    addProgram(*t, 0, kFourLines);
    setPointer(*t, 0, 0, 1);
    t->calc.DispReg = Cell::text("PRP _");
    EXPECT_EQ(t.perform(BuildFns::PPRP, "PRP\"ZZ\""), 4);
    EXPECT_TRUE(t.rows().isEmpty());
    EXPECT_EQ(t->calc.Sequence, "");
    EXPECT_EQ(t->calc.DispReg, "");
}

TEST(PrinterListings, ActInProgramModeAndRecordNothing) {
    PrinterMachine t;
    addProgram(*t, 0, kFourLines)->Name = "AB";
    setPointer(*t, 0, 0, 0);
    t->setFlag(Flags::Program, true);
    EXPECT_EQ(t.perform(BuildFns::PLIST, "LIST 001"), 0);
    EXPECT_EQ(t.perform(BuildFns::PPRP, "PRP\"AB\""), 0);
    // LIST 001 gives one row; PRP gives a heading and four lines. With trace off no instruction
    // rows are added.
    EXPECT_EQ(t->tape.rowCount(), 1 + 1 + 4);
    EXPECT_EQ(t->calc.userMemory().Prg[0]->Listing, kFourLines);
}

TEST(PrinterListings, PreviewsOpenTheirOperandPrompts) {
    struct Case {
        int (*fn)(Machine&, bool);
        const char* display;
        int keyState, state;
        const char* spoken;
    };
    for (const Case c : {Case{BuildFns::PLIST, "LIST ___", 3, 8, "List program lines"},
                         Case{BuildFns::PPRP, "PRP _", 0, 11, "Print Program"}}) {
        PrinterMachine t;
        t->setFlag(Flags::Shift, true);
        EXPECT_EQ(c.fn(*t, false), 0);
        EXPECT_EQ(t->calc.DispReg, Cell::text(c.display));
        // Sequence holds the mnemonic without the operand blanks, so "LIST ___" is cut at its
        // first space to "LIST".
        EXPECT_EQ(t->calc.Sequence, QString(c.display).section(' ', 0, 0));
        EXPECT_TRUE(t->calc.DownAction);
        EXPECT_TRUE(t->flag(Flags::Prompt));
        EXPECT_FALSE(t->flag(Flags::Shift));
        EXPECT_EQ(t->sim.KeyState, c.keyState);
        EXPECT_EQ(t->sim.state, c.state);
        ASSERT_EQ(t.speech->said.size(), 1u);
        EXPECT_EQ(t.speech->said[0].first, c.spoken);
    }
}
