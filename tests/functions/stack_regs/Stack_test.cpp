/*
 * Checks the functions that move whole cells between LAST X, X, Y, Z and T. A table runs a preview
 * and then the function itself on a fresh machine, and compares stack, stack lift, display and the
 * first tape line. The other tests check that repeated rolls and exchanges restore the stack, that
 * program mode writes a listing line and leaves the stack alone, and that a CLX preview treats the
 * shift flag differently from a CLST preview. Expected stacks are written in the order L, X, Y, Z,
 * T.
 */
#include "functions/stack_regs/StackRegsFixture.h"

using namespace StackRegsFixture;

namespace {

// LAST X 9, X 1, Y 2, Z 3, T a text cell: the stack functions move cells
// whole, text included.
void setStack(Machine& m) {
    m.calc.Stack = {num(9), num(1), num(2), num(3), txt("T4")};
}

struct Row {
    const char* name;
    const char* fn;
    // Matters to the functions that push: with the lift set, LASTX moves the old X 1 up to Y and
    // the text drops off T; without it X is overwritten and Y stays 2.
    bool liftIn;
    std::array<QString, 5> stack;  // L, X, Y, Z, T after
    bool liftOut;
    bool showsX;  // DispReg holds the X cell (else empty)
    const char* tape;
};

const QString kPi = Cell::number(3.141592654);
// CLST leaves this shorter cell where CLX leaves num(0). The two differ as strings, so the stack
// comparison tells them apart, although both print as +0.000000000E+00.
const QString kShortZero = QStringLiteral("r") + Cell::kSep + QStringLiteral("+0.0");

TEST(StackFunctions, MoveCellsAndSetTheStackLift) {
    const QString n9 = num(9), n1 = num(1), n2 = num(2), n3 = num(3), t4 = txt("T4");
    const Row rows[] = {
        {"enter", "ENTER^", true, {n9, n1, n1, n2, n3}, false, true, "ENTER^|Y=+1.000000000E+00"},
        {"lastx_lifts",
         "LASTX",
         true,
         {n9, n9, n1, n2, n3},
         true,
         true,
         "LASTX|X=+9.000000000E+00"},
        {"lastx_replaces",
         "LASTX",
         false,
         {n9, n9, n2, n3, t4},
         true,
         true,
         "LASTX|X=+9.000000000E+00"},
        {"pi_lifts", "PI", true, {n9, kPi, n1, n2, n3}, true, false, "PI|X=+3.141592654E+00"},
        {"pi_replaces", "PI", false, {n9, kPi, n2, n3, t4}, true, false, "PI|X=+3.141592654E+00"},
        {"roll_up", "R^", false, {n9, t4, n1, n2, n3}, true, true, "R^|T=+3.000000000E+00"},
        {"roll_down", "RDN", false, {n9, n2, n3, t4, n1}, true, true, "RDN|T=+1.000000000E+00"},
        {"swap", "X<>Y", false, {n9, n2, n1, n3, t4}, true, true, "X<>Y|Y=+1.000000000E+00"},
        {"clx", "CLX", true, {n9, num(0), n2, n3, t4}, false, true, "CLX|X=+0.000000000E+00"},
        {"clst",
         "CLST",
         false,
         {n9, kShortZero, kShortZero, kShortZero, kShortZero},
         true,
         true,
         "CLST-> X to T|X=+0.000000000E+00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestMachine t;
        Machine& m = *t;
        prepare(m);
        setStack(m);
        m.calc.bLift = row.liftIn;
        m.setFlag(Flags::Prompt, true);
        // The preview is checked before the run because the run overwrites DispReg.
        EXPECT_EQ(preview(m, row.fn), 0);
        EXPECT_EQ(m.calc.DispReg, Cell::text(QString::fromUtf8(row.fn)));
        EXPECT_FALSE(m.calc.DownAction);
        EXPECT_EQ(exec(m, row.fn), 0);
        for (int i = L; i <= T; ++i)
            EXPECT_EQ(m.calc.Stack[size_t(i)], row.stack[size_t(i)]) << i;
        EXPECT_EQ(m.calc.bLift, row.liftOut);
        EXPECT_EQ(m.calc.DispReg, row.showsX ? m.calc.Stack[X] : QString());
        EXPECT_TRUE(m.calc.Sequence.isEmpty());
        EXPECT_FALSE(m.flag(Flags::Prompt));
        // Guards first() below, which must not be called on an empty list.
        ASSERT_GE(m.tape.rowCount(), 1);
        // The rolls print four lines, so just the first is compared here; for R^ it shows T
        // holding the old Z, 3.
        EXPECT_EQ(tape(m).first(), QString::fromUtf8(row.tape));
    }
}

TEST(StackFunctions, RollsPrintTheWholeStackAndComeBackAfterFour) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    setStack(m);
    const auto before = m.calc.Stack;
    exec(m, "R^");
    EXPECT_EQ(tape(m), lines({"R^|T=+3.000000000E+00", "|Z=+2.000000000E+00", "|Y=+1.000000000E+00",
                              "|X=\"T4\""}));
    // Together with the R^ above this makes four turns, a full circle of X, Y, Z and T.
    for (int i = 0; i < 3; ++i)
        exec(m, "R^");
    EXPECT_EQ(m.calc.Stack, before);
    for (int i = 0; i < 4; ++i)
        exec(m, "RDN");
    EXPECT_EQ(m.calc.Stack, before);
    exec(m, "X<>Y");
    exec(m, "X<>Y");
    EXPECT_EQ(m.calc.Stack, before);
    // Eight rolls print four lines and two exchanges print two: 32 + 4 = 36.
    EXPECT_EQ(m.tape.rowCount(), 4 * 8 + 2 * 2);
}

TEST(StackFunctions, InProgramModeOnlyRecord) {
    struct {
        const char* fn;
        bool liftOut;  // from a false stack lift
        bool showsX;
    } rows[] = {
        {"ENTER^", false, true}, {"LASTX", true, true}, {"PI", false, false},
        {"R^", false, false},    {"RDN", false, false}, {"X<>Y", false, false},
        {"CLX", false, false},   {"CLST", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fn);
        TestMachine t;
        Machine& m = *t;
        setStack(m);
        const auto before = m.calc.Stack;
        // Starting from false shows which functions set the lift even when they are just recorded:
        // LASTX and CLST.
        m.calc.bLift = false;
        m.setFlag(Flags::Program, true);
        EXPECT_EQ(exec(m, row.fn), 0);
        EXPECT_EQ(m.calc.Stack, before);
        EXPECT_EQ(m.calc.bLift, row.liftOut);
        EXPECT_EQ(m.calc.DispReg, row.showsX ? m.calc.Stack[X] : QString());
        // A negative currPrg would become a huge index in the cast below.
        ASSERT_GE(m.calc.currPrg, 0);
        const auto& listing = m.calc.userMemory().Prg[size_t(m.calc.currPrg)]->Listing;
        // A listing line may carry more after a NUL character; the instruction is the part before
        // it.
        EXPECT_EQ(listing.at(m.calc.currLine).section(QChar(0), 0, 0), QString::fromUtf8(row.fn));
    }
}

TEST(StackFunctions, ClxPreviewKeepsShift) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Shift, true);
    preview(m, "CLX");
    EXPECT_TRUE(m.flag(Flags::Shift));
    // The order matters: this preview clears the flag, and nothing sets it again for a CLX check
    // placed after it.
    preview(m, "CLST");
    EXPECT_FALSE(m.flag(Flags::Shift));
}

}  // namespace
