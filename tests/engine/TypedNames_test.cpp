// Functions whose names hold Σ or ≠, reached by the names the ALPHA keyboard
// types: the keyboard types the calculator's codes (SHIFT F gives 126, drawn
// Σ; SHIFT SIN gives 29, drawn ≠), the function table spells ∑ and ≠.
#include "core/Machine.h"
#include "support/KeyPress.h"
#include "support/Printer.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kF = 21, kR = 52, kE = 15, kG = 22, kP = 43, kC = 13, kL = 33, kX = 64, kY = 71;
constexpr int kSin = 23, kPlus = 61, kMinus = 51, kQuestion = 74, kZero = 82, kLog = 14;

struct Name {
    const char* row;
    std::vector<int> typed;    // on the ALPHA keyboard
    std::vector<int> operand;  // the keys the function's own prompt asks for
    QString own;               // the function's own name
    QString line;              // the program line keyed
    bool assignable;           // ASN takes the built-ins of catalog 3
};

const std::vector<Name>& names() {
    using K = std::vector<int>;
    static const std::vector<Name> rows = {
        {"SIGMA REG", K{Key::Shift, kF, kR, kE, kG}, K{Key::D1, Key::D1}, "∑REG", "∑REG 11", true},
        {"PR SIGMA", K{kP, kR, Key::Shift, kF}, K{}, "PR∑", "PR∑", false},
        {"CL SIGMA", K{kC, kL, Key::Shift, kF}, K{}, "CL∑", "CL∑", true},
        {"X NOT Y", K{kX, Key::Shift, kSin, kY, kQuestion}, K{}, "X≠Y?", "X≠Y?", true},
        {"X NOT 0", K{kX, Key::Shift, kSin, Key::Shift, kZero, kQuestion}, K{}, "X≠0?", "X≠0?",
         true},
        {"SIGMA PLUS", K{Key::Shift, kF, Key::Shift, kPlus}, K{}, "∑+", "∑+", true},
        {"SIGMA MINUS", K{Key::Shift, kF, Key::Shift, kMinus}, K{}, "∑-", "∑-", true},
    };
    return rows;
}

void press(Machine& m, const std::vector<int>& keys) {
    for (int code : keys) {
        keyDown(m, code);
        keyUp(m, code);
    }
}

// XEQ, ALPHA, the name, ALPHA, and what the function's prompt asks for.
void xeq(Machine& m, const Name& name) {
    press(m, {Key::Xeq, Key::Alpha});
    press(m, name.typed);
    press(m, {Key::Alpha});
    press(m, name.operand);
}

TEST(TypedNames, XeqRunsTheFunction) {
    for (const Name& name : names()) {
        SCOPED_TRACE(name.row);
        TestMachine t;
        attachPrinter(*t);  // PRΣ exists with the printer only
        xeq(*t, name);
        EXPECT_EQ(t->calc.errCode, 0);
        EXPECT_FALSE(t->flag(Flags::Message));
        ASSERT_GT(t->tape.rowCount(), 0);
        EXPECT_TRUE(t->tape.rows()[0].left.startsWith(name.own))
            << t->tape.rows()[0].left.toStdString();
    }
}

TEST(TypedNames, ProgramEntryRecordsTheFunctionsOwnName) {
    for (const Name& name : names()) {
        SCOPED_TRACE(name.row);
        TestMachine t;
        attachPrinter(*t);
        press(*t, {Key::Prgm});
        xeq(*t, name);
        ASSERT_EQ(t->calc.userMemory().Prg.size(), 1u);
        EXPECT_EQ(t->calc.userMemory().Prg[0]->Listing, QStringList{name.line});
        EXPECT_FALSE(t->flag(Flags::Prompt));
    }
}

// ASN takes the name; the key then runs the function in USER mode.
TEST(TypedNames, AsnAssignsTheFunctionToAKey) {
    for (const Name& name : names()) {
        if (!name.assignable) continue;
        SCOPED_TRACE(name.row);
        TestMachine t;
        press(*t, {Key::Shift, Key::Xeq, Key::Alpha});
        press(*t, name.typed);
        press(*t, {Key::Alpha, kLog});
        EXPECT_EQ(t->calc.errCode, 0);
        const QString entry = (*t->calc.userMemory().Ovl[0]->ASN)[3];
        EXPECT_EQ(entry, name.own + QChar(0) + name.own + QChar(0) + QChar(0));
        press(*t, {Key::User});
        keyDown(*t, kLog);
        EXPECT_EQ(t->calc.Sequence, name.own);
        keyUp(*t, kLog);
    }
}

}  // namespace
