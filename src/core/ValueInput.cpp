#include "core/ValueInput.h"

#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/ScreenText.h"
#include "core/StackOps.h"

#include <algorithm>
#include <cmath>

namespace ValueInput {

namespace {

// The whole of text as a number with "." for its decimal mark.
std::optional<double> withPoint(QStringView text) {
    if (text.isEmpty() || text.contains(QLatin1Char(','))) return std::nullopt;
    int consumed = 0;
    const double x = NumberText::read(text, &consumed);
    if (consumed != text.size()) return std::nullopt;
    return x;
}

// Whether the single mark at `at` of a mantissa without an exponent could
// group: after the sign, 1 to 3 digits before it and exactly three after.
bool couldGroup(QStringView mantissa, qsizetype at) {
    const qsizetype first =
        mantissa.startsWith(QLatin1Char('+')) || mantissa.startsWith(QLatin1Char('-')) ? 1 : 0;
    const qsizetype before = at - first;
    return before >= 1 && before <= 3 && mantissa.size() - at - 1 == 3;
}

}  // namespace

Marks marksOf(const Machine& m) {
    return {m.flag(Flags::DecimalPoint), m.flag(Flags::Grouping)};
}

std::optional<double> number(QStringView text, Marks written) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // An exponent has no marks: only the mantissa before it is looked at.
    qsizetype end = 0;
    while (end < trimmed.size() && trimmed[end] != QLatin1Char('E') &&
           trimmed[end] != QLatin1Char('e'))
        ++end;
    const QStringView mantissa = trimmed.first(end);
    const QChar point(QLatin1Char('.')), comma(QLatin1Char(','));
    const qsizetype points = mantissa.count(point);
    const qsizetype commas = mantissa.count(comma);
    std::optional<QChar> radix, group;
    if (points > 0 && commas > 0) {
        radix = mantissa.lastIndexOf(point) > mantissa.lastIndexOf(comma) ? point : comma;
        group = *radix == point ? comma : point;
        if ((*radix == point ? points : commas) > 1) return std::nullopt;
    } else if (points + commas > 1) {
        group = points > 0 ? point : comma;
    } else if (points + commas == 1) {
        const QChar mark = points > 0 ? point : comma;
        const bool groups = end == trimmed.size() && couldGroup(mantissa, mantissa.indexOf(mark)) &&
                            written.grouping && mark != (written.point ? point : comma);
        (groups ? group : radix) = mark;
    }

    QString plain;
    plain.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (i < end && c == group) continue;
        plain.append(i < end && c == radix ? point : c);
    }
    return withPoint(plain);
}

std::optional<double> number(const Machine& m, QStringView text) {
    return number(text, marksOf(m));
}

double leadingNumber(QStringView text, Marks written) {
    if (const auto x = number(text, written)) return *x;
    return NumberText::read(text);
}

double storable(double x) {
    if (std::isnan(x)) return 0.0;
    switch (General::OverUnderFlow(x)) {
        case ErrorCode::OutOfRange:
            return std::copysign(General::kLargestMagnitude, x);
        case General::kUnderflow:
            return 0.0;
        default:
            return x;
    }
}

bool isCalculatorCharacter(QChar c) {
    // Of the control codes, only those the screen shows as a sign of the
    // calculator's own (µ, ∆, ≠) belong to its character set.
    return c.category() != QChar::Other_Control || ScreenText::character(c) != c;
}

QString cellText(QStringView text, qsizetype maxLength) {
    const qsizetype room = maxLength < 0 ? text.size() : std::min(maxLength, text.size());
    QString clean;
    clean.reserve(room);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isCalculatorCharacter(c)) continue;
        // A character of two units is kept whole or not at all.
        const bool pair =
            c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (clean.size() + (pair ? 2 : 1) > room) break;
        clean.append(c);
        if (pair) clean.append(text[++i]);
    }
    return clean;
}

}  // namespace ValueInput
