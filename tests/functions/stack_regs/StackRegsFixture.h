#pragma once

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "functions/Builtins.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <QStringList>

// Shared set-up of the stack and register tests: a cold-started machine with
// the printer attached and tracing, in SCI mode so that the tape shows numbers
// in register form.
namespace StackRegsFixture {

inline constexpr int L = VarsCalculator::L, X = VarsCalculator::X, Y = VarsCalculator::Y,
                     Z = VarsCalculator::Z, T = VarsCalculator::T;

inline void prepare(Machine& m) {
    m.setFlag(Flags::Printer, true);
    m.setFlag(Flags::PrinterEnable, true);
    m.setFlag(Flags::Fix, false);
    m.setFlag(Flags::Eng, false);
}

inline QString num(double v) {
    return Cell::number(v);
}

inline QString txt(const char* s) {
    return Cell::text(QString::fromUtf8(s));
}

inline QString reg(double v) {
    return NumberText::registerForm(v);
}

inline const Builtins::Entry* entry(const QString& name) {
    const Builtins::Entry* e = Builtins::find(name);
    if (!e) ADD_FAILURE() << "no built-in " << name.toStdString();
    return e;
}

// Performs a finished instruction as the key release or a program line does:
// Sequence holds it, the function named by its first word runs.
inline int exec(Machine& m, const QString& instruction) {
    m.calc.Sequence = instruction;
    const qsizetype quote = instruction.indexOf(QLatin1Char('"'));
    const QString name =
        quote >= 0 ? instruction.left(quote) : instruction.section(QLatin1Char(' '), 0, 0);
    const Builtins::Entry* e = entry(name);
    return e ? e->fn(m, true, -1) : -1;
}

inline int exec(Machine& m, const char* instruction) {
    return exec(m, QString::fromUtf8(instruction));
}

// Key press of a function: its preview.
inline int preview(Machine& m, const char* name) {
    const Builtins::Entry* e = entry(QString::fromUtf8(name));
    return e ? e->fn(m, false, -1) : -1;
}

// The tape as "left|right" texts, one per line.
inline QStringList tape(const Machine& m) {
    QStringList lines;
    for (const auto& row : m.tape.rows())
        lines << (row.right.isEmpty() ? row.left : row.left + QLatin1Char('|') + row.right);
    return lines;
}

inline QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

inline void clearTape(Machine& m) {
    m.tape.clear();
}

}  // namespace StackRegsFixture
