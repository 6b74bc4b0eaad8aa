#pragma once

#include "core/Flags.h"
#include "core/Machine.h"

#include <QString>

// The printer attached in trace mode, so every tape line arrives.
inline void attachPrinter(Machine& m) {
    m.setFlag(Flags::Printer, true);
    m.setFlag(Flags::PrinterEnable, true);
}

// True when some tape row has exactly these columns.
inline bool tapeHas(const Machine& m, const QString& left, const QString& right = {}) {
    for (const auto& row : m.tape.rows())
        if (row.left == left && row.right == right) return true;
    return false;
}
