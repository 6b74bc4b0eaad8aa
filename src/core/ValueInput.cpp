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

constexpr QChar kPoint(u'.'), kComma(u',');
// The minus sign of typeset text, read as "-".
constexpr QChar kMinus(u'\u2212');

// A blank, a no-break space (plain or narrow) or an apostrophe (straight or
// typographic) between digits: a grouping mark, never a radix.
bool isBlankGroup(QChar c) {
    switch (c.unicode()) {
        case u' ':
        case u'\u00A0':
        case u'\u202F':
        case u'\'':
        case u'\u2019':
            return true;
        default:
            return false;
    }
}

// The digits of a mantissa after its sign.
QStringView afterSign(QStringView mantissa) {
    const bool sign = !mantissa.isEmpty() &&
                      (mantissa[0] == u'+' || mantissa[0] == u'-' || mantissa[0] == kMinus);
    return sign ? mantissa.sliced(1) : mantissa;
}

// Whether the single mark at `at` of a mantissa without an exponent could
// group: after the sign, 1 to 3 digits before it that are not all 0 (an
// integer part of 0 has nothing to group) and exactly three after it.
bool couldGroup(QStringView mantissa, qsizetype at) {
    const QStringView digits = afterSign(mantissa);
    const QStringView before = digits.first(at - (mantissa.size() - digits.size()));
    const bool zero = std::all_of(before.begin(), before.end(), [](QChar c) { return c == u'0'; });
    return before.size() >= 1 && before.size() <= 3 && !zero && mantissa.size() - at - 1 == 3;
}

// Whether the integer digits are grouped by threes with group: 1 to 3 digits,
// then groups of exactly three, each after one mark.
bool groupedByThrees(QStringView integer, QChar group) {
    qsizetype run = 0;
    bool first = true;
    for (const QChar c : integer) {
        if (c != group) {
            ++run;
            continue;
        }
        if (first ? run < 1 || run > 3 : run != 3) return false;
        first = false;
        run = 0;
    }
    return first || run == 3;
}

}  // namespace

Marks marksOf(const Machine& m) {
    return {m.flag(Flags::DecimalPoint), m.flag(Flags::Grouping)};
}

std::optional<double> number(QStringView text, Marks written) {
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // One look at the marks. An exponent has none: only the mantissa before
    // it is looked at, but a typeset minus may stand in either.
    qsizetype end = trimmed.size();
    qsizetype points = 0, commas = 0, lastPoint = -1, lastComma = -1;
    QChar blank;
    bool minus = false;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c.unicode() >= u'0' && c.unicode() <= u'9') continue;  // most of a number
        if (c == kMinus) {
            minus = true;
        } else if (end < trimmed.size()) {
            continue;
        } else if (c == u'E' || c == u'e') {
            end = i;
        } else if (c == kPoint) {
            ++points;
            lastPoint = i;
        } else if (c == kComma) {
            ++commas;
            lastComma = i;
        } else if (isBlankGroup(c)) {
            // Groups take one mark throughout.
            if (!blank.isNull() && c != blank) return std::nullopt;
            blank = c;
        }
    }
    const QStringView mantissa = trimmed.first(end);

    std::optional<QChar> radix, group;
    if (!blank.isNull()) {
        // A blank groups; a point or a comma beside it is the radix.
        if (points + commas > 1) return std::nullopt;
        group = blank;
        if (points + commas == 1) radix = points > 0 ? kPoint : kComma;
    } else if (points > 0 && commas > 0) {
        radix = lastPoint > lastComma ? kPoint : kComma;
        group = *radix == kPoint ? kComma : kPoint;
        if ((*radix == kPoint ? points : commas) > 1) return std::nullopt;
    } else if (points + commas > 1) {
        group = points > 0 ? kPoint : kComma;
    } else if (points + commas == 1) {
        const QChar mark = points > 0 ? kPoint : kComma;
        const qsizetype at = points > 0 ? lastPoint : lastComma;
        // A mark that is not the radix is the grouping mark that goes with
        // it, whether the grouping was shown or not.
        const bool groups = end == trimmed.size() && couldGroup(mantissa, at) &&
                            mark != (written.point ? kPoint : kComma);
        (groups ? group : radix) = mark;
    }
    if (group) {
        // Groups stand before the radix only, by threes.
        const qsizetype radixAt = radix ? mantissa.indexOf(*radix) : mantissa.size();
        if (mantissa.indexOf(*group, radixAt) >= 0) return std::nullopt;
        if (!groupedByThrees(afterSign(mantissa.first(radixAt)), *group)) return std::nullopt;
    }
    // A number written with "." or without marks is read as it stands.
    if (!group && radix.value_or(kPoint) == kPoint && !minus) return withPoint(trimmed);

    QString plain;
    plain.reserve(trimmed.size());
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (i < end && c == group) continue;
        if (c == kMinus)
            plain.append(u'-');
        else
            plain.append(i < end && c == radix ? kPoint : c);
    }
    return withPoint(plain);
}

std::optional<double> number(const Machine& m, QStringView text) {
    return number(text, marksOf(m));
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
    // Most texts are the calculator's characters and fit: taken whole.
    if (room == text.size() && std::all_of(text.begin(), text.end(), isCalculatorCharacter))
        return text.toString();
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

QChar deltaText() {
    return ScreenText::character(kDelta);
}

PastedText pastedText(QStringView text) {
    const auto breakAt = [text](qsizetype i) -> qsizetype {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\t' || c == u'\r')
            return c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
        return 0;
    };
    qsizetype start = 0, end = text.size();
    while (start < end && breakAt(start) > 0)
        start += breakAt(start);
    // From the end: an LF may close a CRLF, which goes whole.
    while (end > start) {
        const QChar c = text[end - 1];
        if (c == u'\t' || c == u'\n' || c == u'\r')
            end -= c == u'\n' && end - 2 >= start && text[end - 2] == u'\r' ? 2 : 1;
        else
            break;
    }
    PastedText pasted;
    QString joined;
    joined.reserve(end - start);
    const QChar delta = deltaText();
    for (qsizetype i = start; i < end;) {
        if (const qsizetype n = breakAt(i); n > 0) {
            joined.append(u' ');
            pasted.several = true;
            i += n;
        } else {
            const QChar c = text[i++];
            joined.append(c == delta ? kDelta : c);
        }
    }
    pasted.text = cellText(joined);
    return pasted;
}

}  // namespace ValueInput
