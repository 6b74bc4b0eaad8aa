/*
 * Drives the ALPHA register functions on a new machine for each test and checks the return code,
 * the cells, the display and the tape. Finished instructions go through exec; key presses go
 * through preview, which stops at the prompt or opens the entry. Steps within a test build on each
 * other, since ALPHA, the registers and the tape carry over from one instruction to the next.
 */
#include "functions/stack_regs/StackRegsFixture.h"

using namespace StackRegsFixture;

namespace {

// ASTO copies the first six characters of ALPHA, ASHF drops them and ARCL appends, so the eight
// letters split into "ABCDEF" in R05 and "GH" in ALPHA, then join again in the other order.
TEST(Alpha, StoreShiftAndRecall) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    m.calc.Stack[X] = num(2);
    m.calc.AlphaReg = QStringLiteral("ABCDEFGH");
    EXPECT_EQ(exec(m, "ASTO 05"), 0);
    EXPECT_EQ(m.calc.MREG[5], txt("ABCDEF"));
    EXPECT_EQ(exec(m, "ASHF"), 0);
    EXPECT_EQ(m.calc.AlphaReg, QStringLiteral("GH"));
    EXPECT_EQ(exec(m, "ARCL 05"), 0);
    EXPECT_EQ(m.calc.AlphaReg, QStringLiteral("GHABCDEF"));
    // prepare cleared the FIX flag, so the format is set here: ARCL appends a number as the
    // current format shows it, and 2 becomes "2.00".
    exec(m, "FIX 2");
    EXPECT_EQ(exec(m, "ARCL X"), 0);
    EXPECT_EQ(m.calc.AlphaReg, QStringLiteral("GHABCDEF2.00"));
    // The target is X itself, so the number 2 is replaced by the first six of the twelve
    // characters.
    EXPECT_EQ(exec(m, "ASTO X"), 0);
    EXPECT_EQ(m.calc.Stack[X], txt("GHABCD"));
    EXPECT_EQ(exec(m, "CLA"), 0);
    EXPECT_TRUE(m.calc.AlphaReg.isEmpty());
    // ASTO prints the content of X and not the text it stored. The first line shows 2 in exponent
    // form because it ran before FIX 2.
    EXPECT_EQ(tape(m), lines({"ASTO 05|X=+2.000000000E+00", "ASHF|\"GH\"", "ARCL 05|\"ABCDEF\"",
                              "FIX 2", "ARCL X|\"2.00\"", "ASTO X|X=\"GHABCD\"", "CLA"}));
    EXPECT_TRUE(m.calc.DispReg.isEmpty());

    // An empty ALPHA stores an empty text, which recalls as nothing.
    clearTape(m);
    EXPECT_EQ(exec(m, "ASTO IND X"), 4);  // X holds text
    // With a number in X the same instruction works: the pointer 3 selects R03, and X keeps its
    // value.
    m.calc.Stack[X] = num(3);
    EXPECT_EQ(exec(m, "ASTO IND X"), 0);
    EXPECT_EQ(m.calc.MREG[3], txt(""));
    EXPECT_EQ(m.calc.Stack[X], num(3));
    EXPECT_EQ(exec(m, "ARCL 03"), 0);
    EXPECT_EQ(tape(m).last(), QStringLiteral("ARCL 03|\"\""));
    // Shifting an empty ALPHA is no error.
    EXPECT_EQ(exec(m, "ASHF"), 0);
    EXPECT_TRUE(m.calc.AlphaReg.isEmpty());
}

TEST(Alpha, RecallKeepsTheLast24Characters) {
    TestMachine t;
    Machine& m = *t;
    // Twenty characters and the six recalled make 26, two over the limit, so "12" falls off the
    // front.
    m.calc.AlphaReg = QStringLiteral("12345678901234567890");
    m.calc.MREG[5] = txt("ABCDEF");
    EXPECT_EQ(exec(m, "ARCL 05"), 0);
    EXPECT_EQ(m.calc.AlphaReg, QStringLiteral("345678901234567890ABCDEF"));
}

TEST(Alpha, RecallInAlphaModeLeavesTheEntryOpen) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Alpha, true);
    m.calc.AlphaReg = QStringLiteral("AB");
    m.calc.MREG[5] = txt("CD");
    EXPECT_EQ(exec(m, "ARCL 05"), 0);
    // The recall opens the entry by itself: the display ends in the underscore cursor, and
    // Sequence is emptied for the next key.
    EXPECT_TRUE(m.sim.bAedit);
    EXPECT_EQ(m.calc.DispReg, txt("ABCD_"));
    EXPECT_TRUE(m.calc.Sequence.isEmpty());
    // AVIEW closes the entry again.
    EXPECT_EQ(exec(m, "AVIEW"), 0);
    EXPECT_FALSE(m.sim.bAedit);
}

TEST(Alpha, MessagesPrintForcedLines) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Printer, true);  // present but not tracing
    m.setFlag(Flags::PrinterEnable, false);
    // Without FIX, VIEW shows 1.5 in exponent form.
    m.setFlag(Flags::Fix, false);
    m.calc.AlphaReg = QStringLiteral("HELLO");
    m.calc.MREG[5] = num(1.5);
    m.calc.MREG[6] = txt("TEXT");
    // The run flag tells the functions apart: AVIEW and VIEW let a running program go on, PROMPT
    // stops it.
    m.sim.bRun = true;

    EXPECT_EQ(exec(m, "AVIEW"), 0);
    EXPECT_EQ(m.calc.DispReg, txt("HELLO"));
    EXPECT_TRUE(m.sim.bRun);
    EXPECT_EQ(exec(m, "VIEW 05"), 0);
    EXPECT_EQ(m.calc.DispReg, txt("+1.500000000E+00"));
    EXPECT_EQ(exec(m, "VIEW 06"), 0);
    EXPECT_EQ(m.calc.DispReg, txt("TEXT"));
    EXPECT_EQ(exec(m, "PROMPT"), 0);
    EXPECT_EQ(m.calc.DispReg, txt("HELLO"));
    EXPECT_FALSE(m.sim.bRun);
    // None of these may add to the tape, so the comparison below finds just the four message
    // lines. CLA comes before ASTO 07 and ARCL 07, which therefore work with an empty ALPHA.
    for (const char* quiet : {"ASHF", "CLA", "CLD", "ASTO 07", "ARCL 07"})
        exec(m, quiet);
    EXPECT_EQ(tape(m), lines({"AVIEW|\"HELLO\"", "VIEW 05|+1.500000000E+00", "VIEW 06|TEXT",
                              "PROMPT|\"HELLO\""}));
    EXPECT_TRUE(m.calc.Sequence.isEmpty());

    // R06 holds "TEXT", which cannot serve as a pointer; the error also leaves the display
    // register empty.
    EXPECT_EQ(exec(m, "VIEW IND 06"), 4);
    EXPECT_TRUE(m.calc.DispReg.isEmpty());
}

TEST(Alpha, ClearDisplay) {
    TestMachine t;
    Machine& m = *t;
    m.calc.Stack[X] = num(4);
    m.calc.AlphaReg = QStringLiteral("AL");
    m.calc.DispReg = txt("MSG");
    // CLD has to clear both the message flag and the text. What appears instead depends on the
    // mode: X normally, ALPHA in ALPHA mode.
    m.setFlag(Flags::Message, true);
    EXPECT_EQ(exec(m, "CLD"), 0);
    EXPECT_FALSE(m.flag(Flags::Message));
    EXPECT_EQ(m.calc.DispReg, num(4));
    m.setFlag(Flags::Alpha, true);
    EXPECT_EQ(exec(m, "CLD"), 0);
    EXPECT_EQ(m.calc.DispReg, txt("AL"));

    // Recorded in PRGM mode, with the same closing display.
    m.setFlag(Flags::Program, true);
    m.setFlag(Flags::Message, true);
    EXPECT_EQ(exec(m, "CLD"), 0);
    // The flag survives because CLD was only recorded, not performed.
    EXPECT_TRUE(m.flag(Flags::Message));
    EXPECT_EQ(m.calc.DispReg, txt("AL"));
    EXPECT_EQ(m.calc.userMemory().Prg[0]->Listing, QStringList{QStringLiteral("CLD")});
}

TEST(Alpha, AppendAtTheKeyboard) {
    TestMachine t;
    Machine& m = *t;
    m.calc.AlphaReg = QStringLiteral("AB");
    m.setFlag(Flags::Alpha, true);
    // The key press alone does the work here: it opens the entry behind the existing text and adds
    // nothing to it.
    EXPECT_EQ(preview(m, "APPEND"), 0);
    EXPECT_EQ(m.calc.AlphaReg, QStringLiteral("AB"));
    EXPECT_TRUE(m.calc.DownAction);
    EXPECT_TRUE(m.sim.bAedit);
    EXPECT_EQ(m.calc.DispReg, txt("AB_"));

    m.setFlag(Flags::Alpha, false);
    // Closed by hand, so that the last check shows the refused key press does not open an entry.
    m.sim.bAedit = false;
    EXPECT_EQ(preview(m, "APPEND"), 4);
    EXPECT_FALSE(m.sim.bAedit);
}

TEST(Alpha, AppendRecordedAndRun) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Program, true);
    m.setFlag(Flags::Alpha, true);
    EXPECT_EQ(preview(m, "APPEND"), 0);
    // In PRGM mode the key press starts a program line instead: Sequence receives the opening
    // characters and the ALPHA register stays out of it.
    EXPECT_EQ(m.calc.Sequence, QStringLiteral(">\""));
    EXPECT_EQ(m.sim.state, 11);
    EXPECT_TRUE(m.flag(Flags::Prompt));
    // Only the part after the last space is compared, so whatever the display puts before it does
    // not matter.
    EXPECT_EQ(m.calc.DispReg.section(QChar(' '), -1), QStringLiteral(">\"_"));
    // The prompt gathers the characters; the ALPHA key closes the line.
    EXPECT_EQ(exec(m, ">\"AB\""), 0);
    // Kept as a copy, to be run below exactly as it was recorded.
    const QString line = m.calc.userMemory().Prg[0]->Listing.at(0);
    EXPECT_EQ(line, QStringLiteral(">\"AB\""));

    m.setFlag(Flags::Program, false);
    m.calc.AlphaReg = QStringLiteral("12345678901234567890");
    m.sim.bRun = true;
    m.calc.DispReg = txt("KEEP");
    // 20 and 7 characters make 27, so the first three, "123", are dropped to keep 24.
    EXPECT_EQ(exec(m, ">\"ABCDEFG\""), 0);
    EXPECT_EQ(m.calc.AlphaReg, QStringLiteral("4567890123456789"
                                              "0ABCDEFG"));
    // In a running program the append leaves the display alone.
    EXPECT_EQ(m.calc.DispReg, txt("KEEP"));
    // ALPHA is already full, so the recorded "AB" pushes two more characters off the front.
    EXPECT_EQ(exec(m, line), 0);
    EXPECT_TRUE(m.calc.AlphaReg.endsWith(QStringLiteral("ABCDEFGAB")));
}

TEST(Alpha, PreviewsOfTheRegisterFunctionsPrompt) {
    for (const char* fn : {"ARCL", "ASTO", "VIEW"}) {
        SCOPED_TRACE(fn);
        TestMachine t;
        Machine& m = *t;
        EXPECT_EQ(preview(m, fn), 0);
        // Two underscores stand for the two digits of a register number.
        EXPECT_EQ(m.calc.DispReg, Cell::text(QString::fromLatin1(fn) + QStringLiteral(" __")));
        EXPECT_EQ(m.sim.KeyState, 4);
        EXPECT_EQ(m.sim.state, 1);
        EXPECT_TRUE(m.flag(Flags::Prompt));
    }
}

}  // namespace
