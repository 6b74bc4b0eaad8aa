// The local letters F to J as a user meets them: LBL keeps them local, and
// every way of reaching a label finds them in the current program, as A to E.
#include "core/Cell.h"
#include "engine/RunSupport.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int X = VarsCalculator::X;
constexpr int Y = VarsCalculator::Y;
constexpr int kGtoKey = 34;  // shifted RCL
constexpr int kAlphaT = 54;  // T on the ALPHA keyboard

// The top-row key of a letter A to J: the letter on the ALPHA keyboard, and
// the local label the key calls in USER mode.
int letterKey(char letter) {
    static constexpr int codes[] = {11, 12, 13, 14, 15, 21, 22, 23, 24, 25};
    return codes[letter - 'A'];
}

double valueOf(const Machine& m, int index) {
    return Cell::value(m.calc.Stack[size_t(index)]);
}

struct Way {
    const char* name;
    // The program, with @ standing for the letter.
    QStringList lines;
    // The pointer's line before the keys (program 0 is current).
    int line;
    // What the user does.
    std::function<void(Machine&, int letterKey)> act;
    double x, y;
};

void typeName(Machine& m, int key) {
    press(m, {Key::Alpha, key, Key::Alpha});
}

QStringList withLetter(const QStringList& lines, char letter) {
    QStringList out;
    for (const QString& line : lines)
        out << QString(line).replace(QLatin1Char('@'), QLatin1Char(letter));
    return out;
}

TEST(LocalLabels, FToJAreReachedByEveryWayAsAToEAre) {
    using namespace Key;
    // A caller, a subroutine 7 after its local label, and back: 7 then 2.
    const QStringList call = {"LBL\"T\"", "XEQ @", "2", "RTN", "LBL @", "7", "RTN"};
    const Way ways[] = {
        {"XEQ in a run", call, 0,
         [](Machine& m, int) {
             press(m, {Xeq});
             typeName(m, kAlphaT);
         },
         2, 7},
        {"GTO in a run",
         {"LBL\"T\"", "GTO @", "2", "RTN", "LBL @", "7", "RTN"},
         0,
         [](Machine& m, int) {
             press(m, {Xeq});
             typeName(m, kAlphaT);
         },
         7,
         0},
        {"XEQ in single step", call, 1,
         [](Machine& m, int) {
             press(m, {35, 35, 35, 35});
         },
         2, 7},
        {"XEQ from the keyboard",
         {"LBL\"T\"", "2", "RTN", "LBL @", "7", "RTN"},
         0,
         [](Machine& m, int key) {
             press(m, {Xeq});
             typeName(m, key);
         },
         7,
         0},
        {"GTO from the keyboard, then R/S",
         {"LBL\"T\"", "2", "RTN", "LBL @", "7", "RTN"},
         0,
         [](Machine& m, int key) {
             press(m, {Shift, kGtoKey});
             typeName(m, key);
             press(m, {RunStop});
         },
         7,
         0},
        {"the USER top-row key",
         {"LBL\"T\"", "2", "RTN", "LBL @", "7", "RTN"},
         0,
         [](Machine& m, int key) {
             press(m, {User, key});
         },
         7,
         0},
    };
    for (const Way& way : ways) {
        for (char letter : {'A', 'F', 'G', 'H', 'I', 'J'}) {
            SCOPED_TRACE(std::string(way.name) + ", LBL " + letter);
            TestMachine t;
            addCurrentProgram(*t, withLetter(way.lines, letter), way.line);
            way.act(*t, letterKey(letter));
            runToEnd(*t.clock, *t);
            EXPECT_FALSE(t->flag(Flags::Message)) << t->calc.DispReg.toStdString();
            EXPECT_EQ(valueOf(*t, X), way.x);
            EXPECT_EQ(valueOf(*t, Y), way.y);
        }
    }
}

// A program without a local F calls a global label F where one exists; one
// with its own F calls its own.
TEST(LocalLabels, AGlobalLabelOfTheLetterServesWhereTheProgramHasNone) {
    const struct {
        const char* name;
        QStringList caller;
        double x;
    } cases[] = {
        {"XEQ, global only", {"LBL\"T\"", "XEQ F", "RTN"}, 5},
        {"GTO, global only", {"LBL\"T\"", "GTO F", "RTN"}, 5},
        {"XEQ, local first", {"LBL\"T\"", "XEQ F", "RTN", "LBL F", "7", "RTN"}, 7},
        {"GTO, local first", {"LBL\"T\"", "GTO F", "RTN", "LBL F", "7", "RTN"}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        traceOn(*t);
        addProgram(*t, 0, c.caller);
        addProgram(*t, 0, {"LBL\"F\"", "5", "RTN"});
        press(*t, {Key::Xeq});
        typeName(*t, kAlphaT);
        runToEnd(*t.clock, *t);
        EXPECT_FALSE(t->flag(Flags::Message)) << t->calc.DispReg.toStdString();
        EXPECT_EQ(valueOf(*t, X), c.x);
    }

    // Neither: NONEXISTENT, with the instruction on the tape as for any
    // global name.
    TestMachine t;
    traceOn(*t);
    addProgram(*t, 0, {"LBL\"T\"", "XEQ G", "RTN", "LBL F"});
    press(*t, {Key::Xeq});
    typeName(*t, kAlphaT);
    runToEnd(*t.clock, *t);
    EXPECT_EQ(t->calc.DispReg, QStringLiteral("NONEXISTENT"));
    EXPECT_TRUE(tapeLines(*t).contains(QStringLiteral("XEQ G|")));
}

}  // namespace
