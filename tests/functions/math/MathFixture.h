#pragma once

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"
#include "core/StackOps.h"
#include "functions/Builtins.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>

// Shared set-up of the arithmetic and conversion tests: a cold-started machine
// with the printer attached and tracing, in SCI mode (the tape then shows the
// register form), DEG unless a mode bit says otherwise.
namespace MathFixture {

enum Mode { kDeg = 0, kClamp = 1, kRad = 2, kGrad = 4 };

inline constexpr int L = VarsCalculator::L, X = VarsCalculator::X, Y = VarsCalculator::Y,
                     Z = VarsCalculator::Z, T = VarsCalculator::T;

inline void prepare(Machine& m, int mode = kDeg) {
    m.setFlag(Flags::Printer, true);
    m.setFlag(Flags::PrinterEnable, true);
    m.setFlag(Flags::Fix, false);
    m.setFlag(Flags::Eng, false);
    m.setFlag(Flags::RangeIgnore, mode & kClamp);
    m.setFlag(Flags::Rad, mode & kRad);
    m.setFlag(Flags::Grad, mode & kGrad);
}

inline void setStack(Machine& m, double lastX, double x, double y, double z = 3000,
                     double t = 4000) {
    m.calc.Stack = {Cell::number(lastX), Cell::number(x), Cell::number(y), Cell::number(z),
                    Cell::number(t)};
}

// Key press and release of a function, as the engine runs them.
inline int press(Machine& m, const QString& name) {
    const Builtins::Entry* e = Builtins::find(name);
    if (!e) {
        ADD_FAILURE() << "no built-in " << name.toStdString();
        return -1;
    }
    const int preview = e->fn(m, false, -1);
    EXPECT_EQ(preview, 0) << name.toStdString();
    return e->fn(m, true, -1);
}

inline QString reg(double v) {
    return NumberText::registerForm(v);
}

inline QString payload(const Machine& m, int index) {
    return Cell::payload(m.calc.Stack[size_t(index)]);
}

inline double value(const Machine& m, int index) {
    return Cell::value(m.calc.Stack[size_t(index)]);
}

// The helpers of the number formats and the time conversions are built in
// another part of the code base; until they are, tests that read their results
// are skipped instead of failing.
inline bool numberFormatReady(const Machine& m) {
    return General::FNum(m, Decimal::read(u"1.5"), true) != NumberText::registerForm(1.5);
}
inline bool timeHelpersReady() {
    return std::fabs(General::HRtoHMS(1.5) - 1.3) < 1e-12;
}

inline const QStringList& allMnemonics() {
    static const QStringList names = {
        "+",    "-",    "*",     "/",    "Y^X", "MOD", "%",    "%CH",  "1/X",  "ABS",
        "CHS",  "SQRT", "X^2",   "SIGN", "INT", "FRC", "RND",  "FACT", "E^X",  "E^X-1",
        "10^X", "LN",   "LN1+X", "LOG",  "SIN", "COS", "TAN",  "ASIN", "ACOS", "ATAN",
        "D-R",  "R-D",  "P-R",   "R-P",  "HMS", "HR",  "HMS+", "HMS-", "DEC",  "OCT"};
    return names;
}

inline bool isTwoOperand(const QString& fn) {
    static const QStringList two = {"+", "-",   "*",   "/",   "Y^X",  "MOD",
                                    "%", "%CH", "P-R", "R-P", "HMS+", "HMS-"};
    return two.contains(fn);
}

}  // namespace MathFixture
