#pragma once

#include "core/Machine.h"
#include "core/ManualTimers.h"
#include "functions/Builtins.h"
#include "printer/model/TapeModel.h"

#include <QStringList>

#include <initializer_list>

// Helpers of the program run, step and pack tests.

// The tape as "left|right" rows.
inline QStringList tapeLines(const Machine& m) {
    QStringList lines;
    for (const auto& row : m.tape.rows())
        lines << row.left + QLatin1Char('|') + row.right;
    return lines;
}

// Printer attached in trace mode: every tape line, forced or not, is printed.
inline void traceOn(Machine& m) {
    m.setFlag(Flags::Printer, true);
    m.setFlag(Flags::PrinterEnable, true);
}

// True when every name is in the built-in table; the tests that run programs
// through labels, returns, tests and loops wait for those functions.
inline bool haveBuiltins(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (!Builtins::find(QString::fromUtf8(name))) return false;
    return true;
}

// Advances the clock until the run has ended (its ending tick included), at
// most maxMs. Returns the time it took.
inline qint64 runToEnd(ManualTimers& clock, Machine& m, qint64 maxMs = 60000) {
    const qint64 start = clock.nowMs();
    while ((m.sim.bRun || m.sim.TRun->isActive()) && clock.nowMs() - start < maxMs) {
        if (!clock.fireNext()) break;
    }
    return clock.nowMs() - start;
}

// The payload of a register cell.
inline QString payloadOf(const QString& cell) {
    return cell.section(QChar(0x80), 1);
}
