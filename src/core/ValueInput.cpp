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

}  // namespace

std::optional<double> number(const Machine& m, QStringView text) {
    const QStringView trimmed = text.trimmed();
    if (const auto x = withPoint(trimmed)) return x;

    const bool point = m.flag(Flags::DecimalPoint);
    const QChar radix = point ? QLatin1Char('.') : QLatin1Char(',');
    const QChar group = point ? QLatin1Char(',') : QLatin1Char('.');
    const bool grouping = m.flag(Flags::Grouping);
    QString plain;
    plain.reserve(trimmed.size());
    for (QChar c : trimmed) {
        if (grouping && c == group) continue;
        plain.append(c == radix ? QLatin1Char('.') : c);
    }
    return withPoint(plain);
}

double leadingNumber(const Machine& m, QStringView text) {
    if (const auto x = number(m, text)) return *x;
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
