/*
 * Turns script values into the text a script prints, writing a number in full or rounded by its
 * size and fraction.
 */
#include "basic/BasicValue.h"

#include <cmath>

QString BasicValue::toText() const {
    switch (kind_) {
        case Kind::Empty:
            return {};
        case Kind::Boolean:
            return num_ != 0.0 ? QStringLiteral("True") : QStringLiteral("False");
        case Kind::Number:
            return formatNumber(num_);
        case Kind::String:
            return str_;
    }
    return {};
}

QString BasicValue::formatNumber(double d) {
    if (d == 0.0) return QStringLiteral("0");  // negative zero included
    if (std::trunc(d) == d && std::fabs(d) < 1e15) return QString::number(d, 'f', 0);
    // Fifteen digits drop the binary tail: 0.1 + 0.2 gives 0.3, not 0.30000000000000004.
    QString text = QString::number(d, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) text[e] = QLatin1Char('E');
    return text;
}
