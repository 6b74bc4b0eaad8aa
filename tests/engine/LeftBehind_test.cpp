// What one keyed action leaves for the next step of a program (flag 31 of a
// test, the return link of a single step into a call) steers no run or step
// the user starts later, after other work.
#include "core/Cell.h"
#include "engine/RunSupport.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace {

constexpr int X = VarsCalculator::X;
constexpr int Y = VarsCalculator::Y;
constexpr int kSst = 35;
constexpr int kGto = 34;   // shifted RCL
constexpr int kIsg = 42;   // shifted CHS
constexpr int kXEq0 = 81;  // shifted ÷: X=0?
// Letters on the ALPHA keyboard.
constexpr int kC = 13, kD = 14, kE = 15, kF = 21, kP = 43, kS = 53, kT = 54;

double valueOf(const Machine& m, int index) {
    return Cell::value(m.calc.Stack[size_t(index)]);
}

// ALPHA, the letters, ALPHA: a name typed into an open prompt.
void typeName(Machine& m, std::initializer_list<int> letters) {
    press(m, {Key::Alpha});
    press(m, letters);
    press(m, {Key::Alpha});
}

void gto(Machine& m, std::initializer_list<int> letters) {
    press(m, {Key::Shift, kGto});
    typeName(m, letters);
}

void xeq(Machine& m, std::initializer_list<int> letters) {
    press(m, {Key::Xeq});
    typeName(m, letters);
}

TEST(LeftBehind, ATestIsgOrDseKeyedAtTheKeyboardSkipsNoLineOfALaterRunOrStep) {
    using namespace Key;
    const struct {
        const char* name;
        std::function<void(Machine&)> keyed;
        QString shown;  // what the display shows after it, "" for X
    } tests[] = {
        {"X=0? answering NO",
         [](Machine& m) {
             press(m, {D5, Shift, kXEq0});
         },
         "NO"},
        {"ISG 05 at its end",
         [](Machine& m) {
             press(m, {Shift, kIsg, D0, D5});
         },
         ""},
        {"DSE 05 at its end",
         [](Machine& m) {
             xeq(m, {kD, kS, kE});
             press(m, {D0, D5});
         },
         ""},
    };
    // The program's second line, 11, must run: X and Y after the start.
    const struct {
        const char* name;
        std::function<void(Machine&)> start;
        double x, y;
    } starts[] = {
        {"XEQ",
         [](Machine& m) {
             xeq(m, {kF, kT});
         },
         22, 11},
        {"GTO then R/S",
         [](Machine& m) {
             gto(m, {kF, kT});
             press(m, {RunStop});
         },
         22, 11},
        {"GTO then two single steps",
         [](Machine& m) {
             gto(m, {kF, kT});
             press(m, {kSst, kSst});
         },
         11, 12},
    };
    for (const auto& test : tests) {
        for (const auto& start : starts) {
            SCOPED_TRACE(std::string(test.name) + ", " + start.name);
            TestMachine t;
            addProgram(*t, 0, {"LBL\"FT\"", "11", "22", "END"});
            test.keyed(*t);
            if (!test.shown.isEmpty()) {
                EXPECT_EQ(Cell::payload(t->calc.DispReg), test.shown);
            }
            // Other work at the keyboard, then the start.
            press(*t, {D1, Plus, D3, Enter, D4, Times});
            start.start(*t);
            runToEnd(*t.clock, *t);
            EXPECT_FALSE(t->flag(Flags::Message)) << t->calc.DispReg.toStdString();
            EXPECT_EQ(valueOf(*t, X), start.x);
            EXPECT_EQ(valueOf(*t, Y), start.y);
        }
    }
}

TEST(LeftBehind, ATestIsgOrDseKeyedWhileARunPausesSkipsNoLineOfThatRun) {
    using namespace Key;
    // Each answers so that a program line after it would be skipped.
    const struct {
        const char* name;
        std::function<void(Machine&)> keyed;
    } tests[] = {
        {"X=0? answering NO",
         [](Machine& m) {
             press(m, {Shift, kXEq0});
         }},
        {"ISG 05 at its end",
         [](Machine& m) {
             press(m, {Shift, kIsg, D0, D5});
         }},
        {"DSE 05 at its end",
         [](Machine& m) {
             xeq(m, {kD, kS, kE});
             press(m, {D0, D5});
         }},
    };
    for (const auto& test : tests) {
        SCOPED_TRACE(test.name);
        TestMachine t;
        addProgram(*t, 0, {"LBL\"T\"", "PSE", "ENTER^", "10", "20", "RTN"});
        press(*t, {D5});
        xeq(*t, {kT});
        t.clock->advance(20);  // the label, then the pause
        ASSERT_TRUE(t->sim.bRun);
        ASSERT_FALSE(t->sim.TRun->isActive());
        test.keyed(*t);
        runToEnd(*t.clock, *t);
        EXPECT_FALSE(t->flag(Flags::Message)) << t->calc.DispReg.toStdString();
        // ENTER^, 10 and 20 all ran: 10 went into the X that ENTER^ copied.
        EXPECT_EQ(valueOf(*t, X), 20);
        EXPECT_EQ(valueOf(*t, Y), 10);
        EXPECT_EQ(valueOf(*t, VarsCalculator::Z), 5);
    }
}

TEST(LeftBehind, AReturnLinkOfAnAbandonedStepIsNotFollowedByARunStartedElsewhere) {
    using namespace Key;
    // PD calls PC; PE jumps into PC without a call.
    const QStringList pd = {"LBL\"PD\"", "XEQ\"PC\"", "100", "END"};
    const QStringList pc = {"LBL\"PC\"", "5", "RTN"};
    const QStringList pe = {"LBL\"PE\"", "GTO\"PC\""};
    constexpr int kPc = 1;
    const struct {
        const char* name;
        std::function<void(Machine&)> then;
        double x;
        int program;  // where the pointer stands at the end
    } cases[] = {
        {"GTO into the subroutine, R/S",
         [](Machine& m) {
             gto(m, {kP, kC});
             press(m, {RunStop});
         },
         5, kPc},
        {"GTO into the subroutine, single steps past its RTN",
         [](Machine& m) {
             gto(m, {kP, kC});
             press(m, {kSst, kSst, kSst});
         },
         5, kPc},
        {"XEQ of a program that jumps into it",
         [](Machine& m) {
             xeq(m, {kP, kE});
         },
         5, kPc},
        // Not abandoned: R/S goes on with the call the steps made.
        {"R/S where the steps stopped", [](Machine& m) { press(m, {RunStop}); }, 100, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        addProgram(*t, 0, pd);
        addProgram(*t, 0, pc);
        addProgram(*t, 0, pe);
        // Two single steps: into PC through PD's XEQ.
        gto(*t, {kP, kD});
        press(*t, {kSst, kSst});
        ASSERT_EQ(t->calc.currPrg, kPc);
        press(*t, {D7, Enter});
        c.then(*t);
        runToEnd(*t.clock, *t);
        EXPECT_FALSE(t->flag(Flags::Message)) << t->calc.DispReg.toStdString();
        EXPECT_EQ(valueOf(*t, X), c.x);
        EXPECT_EQ(t->calc.currPrg, c.program);
    }
}

}  // namespace
