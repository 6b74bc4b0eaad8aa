/*
 * Performs the comparisons and the flag functions on a ControlMachine and checks what they leave
 * behind: the result code, the YES or NO in the display, flag 31 and the tape rows. A NO leaves
 * flag 31 set and a YES leaves it clear. The comparisons of the two tables go through runTest,
 * which prepares X, Y and a known starting state; the flag functions take their operand from the
 * instruction text in Sequence. The last test covers PRGM mode, where the same calls record a line
 * and evaluate nothing.
 */
#include "functions/control/ControlFixture.h"

#include <gtest/gtest.h>

using BuildFns::FFLAG;

namespace {

// The function's name is also the test macro's.
constexpr auto xTest = &BuildFns::TEST;

// Built from the code point, so the names of the tests do not depend on the encoding of the source
// text.
const QString kNe = QString(QChar(0x2260));

// Holds copies of what one comparison left, because the machine itself ends with the runTest call.
struct Tested {
    int result;
    QString display;
    bool skip;  // flag 31
};

// Performs one comparison on a fresh machine. Flag 31 starts set and the display starts as
// "before", so a YES has to clear the flag and write the display, while an error that touches
// neither is recognised by both old values.
Tested runTest(const QString& test, const QString& x, const QString& y) {
    ControlMachine t;
    t->calc.Stack[VarsCalculator::X] = x;
    t->calc.Stack[VarsCalculator::Y] = y;
    t->setFlag(Flags::SkipNext, true);
    t->calc.DispReg = Cell::text("before");
    t->calc.Sequence = test;
    const int result = xTest(*t, true, test);
    // Applies to refused comparisons as well: the instruction is used up even when the result is
    // 1.
    EXPECT_TRUE(t->calc.Sequence.isEmpty());
    return {result, t.display(), t->flag(Flags::SkipNext)};
}

}  // namespace

TEST(Conditionals, TruthTableOnBoundaryPairs) {
    // The value -1e-99 is barely below zero and must still count as negative: "X=0?" answers NO
    // for it and "X<0?" answers YES.
    const QString zero = Cell::number(0), one = Cell::number(1), minus = Cell::number(-1e-99);
    const struct {
        QString test;
        QString x, y;
        bool yes;
    } cases[] = {
        {"X=0?", zero, one, true},
        {"X=0?", minus, one, false},
        {"X" + kNe + "0?", zero, one, false},
        {"X" + kNe + "0?", minus, one, true},
        {"X<0?", minus, one, true},
        {"X<0?", zero, one, false},
        {"X<=0?", zero, one, true},
        {"X<=0?", one, one, false},
        {"X>0?", one, one, true},
        {"X>0?", zero, one, false},
        {"X=Y?", one, one, true},
        {"X=Y?", one, zero, false},
        {"X" + kNe + "Y?", one, zero, true},
        {"X" + kNe + "Y?", one, one, false},
        {"X<Y?", zero, one, true},
        {"X<Y?", one, one, false},
        {"X<=Y?", one, one, true},
        {"X<=Y?", one, zero, false},
        {"X>Y?", one, zero, true},
        {"X>Y?", one, one, false},
    };
    for (const auto& c : cases) {
        const Tested r = runTest(c.test, c.x, c.y);
        EXPECT_EQ(r.result, 0) << qPrintable(c.test);
        EXPECT_EQ(r.display, c.yes ? "YES" : "NO") << qPrintable(c.test);
        EXPECT_EQ(r.skip, !c.yes) << qPrintable(c.test);
    }
}

TEST(Conditionals, TextCellsCompareOnlyForEquality) {
    // The two texts differ only in case and must compare as equal. A number against a text is
    // simply unequal, with code 0, whereas the rows that order the values or compare with zero
    // return 1 as soon as X or Y holds a text.
    const QString text = Cell::text("Abc"), same = Cell::text("aBC"), num = Cell::number(0);
    const struct {
        QString test;
        QString x, y;
        int result;
        QString display;
    } cases[] = {
        {"X=Y?", text, same, 0, "YES"},    {"X" + kNe + "Y?", text, same, 0, "NO"},
        {"X=Y?", num, text, 0, "NO"},      {"X" + kNe + "Y?", num, text, 0, "YES"},
        {"X=0?", num, text, 1, "before"},  // a text in Y is enough
        {"X<Y?", text, same, 1, "before"}, {"X>0?", text, num, 1, "before"},
    };
    for (const auto& c : cases) {
        const Tested r = runTest(c.test, c.x, c.y);
        EXPECT_EQ(r.result, c.result) << qPrintable(c.test);
        EXPECT_EQ(r.display, c.display) << qPrintable(c.test);
        if (c.result != 0) {
            EXPECT_TRUE(r.skip) << "an error leaves flag 31";
        }
    }
}

TEST(Conditionals, AnswersReachTheTapeAlsoWhileRunning) {
    ControlMachine t;
    t->calc.Stack[VarsCalculator::X] = Cell::number(2);
    t->calc.Stack[VarsCalculator::Y] = Cell::number(1);
    // During a run the display must stay empty, so the answers can be seen only on the tape and in
    // flag 31.
    t->sim.bRun = true;
    t->calc.DispReg.clear();
    t.perform([](Machine& m, bool e) { return xTest(m, e, "X>Y?"); }, "X>Y?");
    t.perform([](Machine& m, bool e) { return FFLAG(m, e, "FS?"); }, "FS? 01");
    EXPECT_TRUE(t->calc.DispReg.isEmpty());
    // The comparison leaves a row during the run, but the FS? 01 after it does not. The FC? 01
    // performed after the run has ended does leave one.
    EXPECT_EQ(t.rows(), QStringList{"X>Y? | =YES"});
    EXPECT_TRUE(t->flag(Flags::SkipNext));  // flag 1 is clear

    t->sim.bRun = false;
    t.perform([](Machine& m, bool e) { return FFLAG(m, e, "FC?"); }, "FC? 01");
    EXPECT_EQ(t.display(), "YES");
    EXPECT_EQ(t.rows().last(), "FC? 01 | =YES");
}

namespace {

struct FlagCase {
    const char* name;
    QString op;
    QString instruction;
    int result;
    int flag;      // the one flag of 0..20 set afterwards, -1 none
    QString tape;  // "" none
};

}  // namespace

TEST(Conditionals, FlagOperandResolution) {
    // Register 7 holds 12.7, which is cut to flag 12, and the text in register 8 counts as flag 0.
    // A pointer that cannot be read, such as ST Q or register 99, returns 4 and leaves the
    // instruction on the tape. A flag number that is itself refused, such as -3, 30 or 56, returns
    // 4 without a row.
    const FlagCase cases[] = {
        {"direct", "SF", "SF 05", 0, 5, ""},
        {"fraction_cut", "SF", "SF IND 07", 0, 12, ""},
        {"stack_X", "SF", "SF IND X", 0, 3, ""},
        {"stack_ST_X", "SF", "SF IND ST X", 0, 3, ""},
        {"stack_ST_Q", "SF", "SF IND ST Q", 4, -1, "SF IND ST Q"},
        {"text_is_zero", "SF", "SF IND 08", 0, 0, ""},
        {"negative", "SF", "SF IND 09", 4, -1, ""},
        {"register_past_end", "SF", "SF IND 99", 4, -1, "SF IND 99"},
        {"register_negative", "SF", "SF IND -1", 4, -1, "SF IND -1"},
        {"SF_30", "SF", "SF 30", 4, -1, ""},
        {"FS?_56", "FS?", "FS? 56", 4, -1, ""},
    };
    for (const FlagCase& c : cases) {
        ControlMachine t;
        auto& mreg = t->calc.MREG;
        // Fifty registers make 99 a pointer past the end.
        mreg = QStringList(50, Cell::zero());
        mreg[7] = Cell::number(12.7);
        mreg[8] = Cell::text("ABC");
        mreg[9] = Cell::number(-3);
        t->calc.Stack[VarsCalculator::X] = Cell::number(3);
        // Flags 0 to 20 start clear, so the one found set afterwards comes from the call. The loop
        // after the call compares the whole range, which means a refused row must leave each of
        // them clear.
        for (int f = 0; f <= 20; ++f)
            t->setFlag(f, false);
        t->calc.Sequence = c.instruction;
        EXPECT_EQ(FFLAG(*t, true, c.op), c.result) << c.name;
        for (int f = 0; f <= 20; ++f)
            EXPECT_EQ(t->flag(f), f == c.flag) << c.name << " flag " << f;
        EXPECT_EQ(t.rows(), c.tape.isEmpty() ? QStringList{} : QStringList{c.tape}) << c.name;
        EXPECT_TRUE(t->calc.Sequence.isEmpty());
        EXPECT_TRUE(t->calc.DispReg.isEmpty());
    }
}

TEST(Conditionals, FlagQueriesAndTheirFixedAnswers) {
    // Flag 51 answers as if it were clear even when it is set: FS? says NO, FC? says YES, and the
    // flag keeps its value. The forms ending in C answer from the old value and then leave the
    // flag clear, so FS?C 05 on a set flag gives YES.
    const struct {
        QString op;
        int n;
        bool before;
        bool yes;
        bool after;
    } cases[] = {
        {"FS?", 55, true, true, true},    {"FS?", 51, true, false, true},
        {"FC?", 51, true, true, true},    {"FC?", 46, false, true, false},
        {"FC?", 12, true, false, true},   {"FS?C", 5, true, true, false},
        {"FS?C", 5, false, false, false}, {"FC?C", 5, false, true, false},
        {"FC?C", 5, true, false, false},  {"CF", 29, true, false, false},
    };
    for (const auto& c : cases) {
        ControlMachine t;
        t->setFlag(c.n, c.before);
        t->setFlag(Flags::SkipNext, false);
        // Pads the number to two digits, so flag 5 is written as "FS?C 05".
        t->calc.Sequence = c.op + QStringLiteral(" %1").arg(c.n, 2, 10, QLatin1Char('0'));
        EXPECT_EQ(FFLAG(*t, true, c.op), 0) << qPrintable(c.op) << c.n;
        EXPECT_EQ(t->flag(c.n), c.after) << qPrintable(c.op) << c.n;
        // CF asks nothing, so it must leave flag 31 and the tape untouched; the yes column of its
        // row is not read.
        if (c.op == "CF") {
            EXPECT_FALSE(t->flag(Flags::SkipNext));
            EXPECT_TRUE(t.rows().isEmpty());
        } else {
            EXPECT_EQ(t.display(), c.yes ? "YES" : "NO") << qPrintable(c.op) << c.n;
            EXPECT_EQ(t->flag(Flags::SkipNext), !c.yes) << qPrintable(c.op) << c.n;
        }
    }
}

TEST(Conditionals, ProgramModeRecordsAndComparesNothing) {
    ControlMachine t;
    t->setFlag(Flags::Program, true);
    // Evaluated, the text in X would make "X<0?" return an error, and ST Q would be refused as a
    // pointer. In PRGM mode both are recorded as they stand, and flag 31 stays clear.
    t->calc.Stack[VarsCalculator::X] = Cell::text("A");
    t.perform([](Machine& m, bool e) { return xTest(m, e, "X<0?"); }, "X<0?");
    t.perform([](Machine& m, bool e) { return FFLAG(m, e, "SF"); }, "SF IND ST Q");
    EXPECT_EQ(t.program(0, 0).Listing, (QStringList{"X<0?", "SF IND ST Q"}));
    EXPECT_FALSE(t->flag(Flags::SkipNext));
}
