#pragma once

#include <QString>

#include <cstdlib>

namespace BuildFns {

// A register number as the tape lines show it: at least two digits, a sign
// only when negative (5 gives "05", 255 "255", -1 "-01").
inline QString registerNumber(int n) {
    const QString digits = QString::number(std::abs(qint64(n))).rightJustified(2, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

}  // namespace BuildFns
