/*
 * Checks the display formats FIX, SCI and ENG and the angle modes DEG, RAD and GRAD by the flags
 * they leave. formatFlags turns the six format flags into a short text, so one comparison covers
 * both the digit count and the mode. The remaining checks cover what each instruction prints, what
 * it shows, how the key press prompts, and that PRGM mode records without switching anything.
 */
#include "functions/stack_regs/StackRegsFixture.h"

#include <numbers>

using namespace StackRegsFixture;

namespace {

// Flags 36..41 as a text: the digit bits 8, 4, 2, 1, then FIX and ENG.
QString formatFlags(const Machine& m) {
    QString s;
    // Relies on the six flags being numbered in a row from Digits8 to Eng, both included.
    for (int f = Flags::Digits8; f <= Flags::Eng; ++f)
        s += m.flag(f) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

TEST(Modes, ColdStartIsFixFourInDegrees) {
    TestMachine t;
    // Digit bits 0100 make 4, and the next 1 is FIX.
    EXPECT_EQ(formatFlags(*t), QStringLiteral("010010"));
    EXPECT_DOUBLE_EQ(t->DegK(), std::numbers::pi / 180);
}

// Each row is one instruction with its return code and the flags afterwards. An indirect count is
// cut to a whole number: 7.8 in R05 gives 7, digit bits 0111, and with FIX on the text is
// "011110".
TEST(Modes, DisplayFormats) {
    struct {
        const char* instruction;
        int code;
        const char* flags;     // after, from FIX 4 ("010010")
        bool refused = false;  // a negative count: nothing changes, no error
    } rows[] = {
        {"FIX 9", 0, "100110"},
        {"FIX 0", 0, "000010"},
        {"SCI 5", 0, "010100"},
        {"ENG 3", 0, "001101"},
        {"FIX", 0, "000010"},               // no operand: 0
        {"FIX IND 05", 0, "011110"},        // R05 = 7.8
        {"FIX IND 06", 0, "010010", true},  // R06 = -2
        {"SCI IND 06", 0, "010010", true},
        {"ENG IND 06", 0, "010010", true},
        {"FIX IND 07", 2, "010010"},    // R07 = 12
        {"SCI IND X", 0, "000000"},     // X = text not beginning with a number
        {"ENG IND ST Y", 0, "001001"},  // Y = 2.9
        {"SCI Y", 0, "001000"},
        {"FIX IND 08", 0, "010010"},  // R08 = "4 digits": read as 4
        {"FIX IND 256", 4, "010010"},
        {"FIX IND -1", 4, "010010"},
        {"FIX IND 09", 2, "010010"},  // R09 = 1e20
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.instruction);
        // A new machine for each row, so every row starts from FIX 4 and an unchanged text shows
        // that nothing was set.
        TestMachine t;
        Machine& m = *t;
        // The printer flags are set singly because prepare would also clear FIX, and with it the
        // starting point of the rows.
        m.setFlag(Flags::Printer, true);
        m.setFlag(Flags::PrinterEnable, true);
        // Set beforehand, as no row may clear it, whether it succeeds or not.
        m.setFlag(Flags::Catalog, true);
        m.calc.MREG[5] = num(7.8);
        m.calc.MREG[6] = num(-2);
        m.calc.MREG[7] = num(12);
        m.calc.MREG[8] = txt("4 digits");
        // Far beyond the range of an int: it must end in code 2 like 12 does, not wrap round to
        // some valid count.
        m.calc.MREG[9] = num(1e20);
        m.calc.Stack[X] = txt("ABC");
        m.calc.Stack[Y] = num(2.9);
        EXPECT_EQ(exec(m, row.instruction), row.code);
        EXPECT_EQ(formatFlags(m), QString::fromLatin1(row.flags));
        EXPECT_TRUE(m.flag(Flags::Catalog));
        // A refused count returns 0 like a success, but prints nothing, so the code alone does not
        // decide.
        if (row.code == 0 && !row.refused)
            EXPECT_EQ(tape(m), QStringList{QString::fromLatin1(row.instruction)});
        else
            EXPECT_EQ(m.tape.rowCount(), 0);
        // SCI and ENG show X afterwards, also after DATA ERROR, but not after
        // a refused count.
        const bool showsX = row.instruction[0] != 'F' && row.code != 4 && !row.refused;
        EXPECT_EQ(m.calc.DispReg, showsX ? m.calc.Stack[X] : QString());
    }
}

TEST(Modes, FormatPreviewPromptsForOneDigit) {
    TestMachine t;
    Machine& m = *t;
    // One underscore, since the count is a single digit.
    EXPECT_EQ(preview(m, "ENG"), 0);
    EXPECT_EQ(m.calc.DispReg, Cell::text(QStringLiteral("ENG _")));
    EXPECT_EQ(m.sim.KeyState, 2);
    EXPECT_EQ(m.sim.state, 2);
    EXPECT_TRUE(m.flag(Flags::Prompt));
    EXPECT_TRUE(m.calc.DownAction);
}

TEST(Modes, AngleModes) {
    struct {
        const char* fn;
        bool grad, rad;
        double degK;
        const char* tape;
    } rows[] = {
        {"RAD", false, true, 1.0, "RAD -> Radians"},
        {"GRAD", true, false, std::numbers::pi / 200, "GRAD ->Gradians"},
        {"DEG", false, false, std::numbers::pi / 180, "DEG ->Degress"},
    };
    // One machine serves all rows, so each mode must also undo the one before: GRAD has to clear
    // the flag that RAD set.
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fn);
        // Leaves only the line of this row to compare.
        clearTape(m);
        EXPECT_EQ(exec(m, row.fn), 0);
        EXPECT_EQ(m.flag(Flags::Grad), row.grad);
        EXPECT_EQ(m.flag(Flags::Rad), row.rad);
        EXPECT_DOUBLE_EQ(m.DegK(), row.degK);
        EXPECT_EQ(tape(m), QStringList{QString::fromLatin1(row.tape)});
    }
    // GRAD makes 100 a right angle.
    exec(m, "GRAD");
    m.calc.Stack[X] = num(100);
    ASSERT_EQ(exec(m, "SIN"), 0);
    EXPECT_EQ(m.calc.Stack[X], num(1));
}

TEST(Modes, ProgramModeRecordsOnly) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Program, true);
    EXPECT_EQ(exec(m, "SCI 4"), 0);
    EXPECT_EQ(exec(m, "RAD"), 0);
    // Still the cold-start text: SCI 4 went into the program and not into the flags.
    EXPECT_EQ(formatFlags(m), QStringLiteral("010010"));
    EXPECT_FALSE(m.flag(Flags::Rad));
    EXPECT_TRUE(m.calc.DispReg.isEmpty());
    EXPECT_EQ(m.calc.userMemory().Prg[0]->Listing, QStringList({"SCI 4", "RAD"}));
}

}  // namespace
