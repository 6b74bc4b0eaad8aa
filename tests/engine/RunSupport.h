#pragma once

#include "core/Machine.h"
#include "core/ManualTimers.h"
#include "printer/model/TapeModel.h"

#include <QStringList>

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
