#include "core/NumberText.h"

#include "core/Decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace NumberText {

namespace {

bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

qsizetype skipDigits(QStringView text, qsizetype i) {
    while (i < text.size() && isDigit(text[i]))
        ++i;
    return i;
}

// The power of ten of the scanned number's first significant digit, as far
// as it is of use to tell an overflow from an underflow: saturated far beyond
// the range of a double either way. A number without such a digit is 0 and
// gives the lowest value.
qint64 magnitude(QStringView text, const Scan& s) {
    constexpr qint64 kFar = qint64(1) << 40;
    qint64 exponent = 0;
    for (qsizetype i = s.expBegin; i < s.expEnd && exponent < kFar; ++i)
        exponent = exponent * 10 + (text[i].unicode() - '0');
    if (s.expNegative) exponent = -exponent;
    const auto significant = [&](qsizetype begin, qsizetype end) {
        while (begin < end && text[begin] == QLatin1Char('0'))
            ++begin;
        return begin;
    };
    const qsizetype intFirst = significant(s.intBegin, s.intEnd);
    if (intFirst < s.intEnd) return exponent + qint64(s.intEnd - intFirst) - 1;
    const qsizetype fracFirst = significant(s.fracBegin, s.fracEnd);
    if (fracFirst < s.fracEnd) return exponent - qint64(fracFirst - s.fracBegin) - 1;
    return -kFar;
}

}  // namespace

Scan scan(QStringView text) {
    Scan s;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        s.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    s.intBegin = i;
    s.intEnd = i = skipDigits(text, i);
    s.fracBegin = s.fracEnd = i;
    if (i < n && (text[i] == QLatin1Char('.') || text[i] == QLatin1Char(','))) {
        const qsizetype end = skipDigits(text, i + 1);
        if (s.intEnd > s.intBegin || end > i + 1) {
            s.point = true;
            s.fracBegin = i + 1;
            s.fracEnd = i = end;
        }
    }
    s.found = s.intEnd > s.intBegin || s.fracEnd > s.fracBegin;
    if (!s.found) return s;
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        qsizetype k = i + 1;
        bool negative = false;
        if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-'))) {
            negative = text[k] == QLatin1Char('-');
            ++k;
        }
        const qsizetype end = skipDigits(text, k);
        if (end > k) {
            s.expNegative = negative;
            s.expBegin = k;
            s.expEnd = i = end;
        }
    }
    s.consumed = int(i);
    return s;
}

double read(QStringView text, int* consumed) {
    const Scan s = scan(text);
    if (consumed) *consumed = s.consumed;
    if (!s.found) return 0.0;

    std::string buf;
    buf.reserve(32);
    auto append = [&](qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            buf += char(text[i].unicode());
    };
    if (s.negative) buf += '-';
    append(s.intBegin, s.intEnd);
    if (s.point) {
        buf += '.';
        append(s.fracBegin, s.fracEnd);
    }
    if (s.expEnd > s.expBegin) {
        buf += s.expNegative ? "e-" : "e";
        append(s.expBegin, s.expEnd);
    }

    double value = 0.0;
    const auto result = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large: infinity with its sign; too small: zero with its sign.
        // Which of the two is the number's decimal magnitude, whatever its
        // form: 320 nines overflow as 1E400 does.
        value = magnitude(text, s) > 0 ? HUGE_VAL : 0.0;
        if (s.negative) value = -value;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return value;
}

QString registerForm(double value) {
    if (!std::isfinite(value) || value == 0.0) return QStringLiteral("+0.000000000E+00");
    char buf[40];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 9);
    std::string s(buf, result.ptr);  // e.g. "-1.234500000e+03"
    if (s[0] != '-') s.insert(s.begin(), '+');
    const auto e = s.find('e');
    s[e] = 'E';
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString padded(qint64 n, int digits) {
    // The magnitude as unsigned, so that the most negative value has one too.
    const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    const QString text = QString::number(magnitude).rightJustified(digits, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + text : text;
}

QString wholeDigits(const Decimal& v, int digits) {
    const Decimal whole = v.trunc();
    if (whole.range() == Decimal::Range::Above) return whole.registerForm();
    QString text;
    if (!whole.isZero()) {
        // The ten digits stand for mantissa × 10^(exponent - 9).
        text = QString::number(whole.mantissa());
        const int shift = whole.exponent() - (Decimal::kDigits - 1);
        if (shift >= 0)
            text += QString(shift, QLatin1Char('0'));
        else
            text.chop(-shift);
    }
    text = text.rightJustified(std::max(digits, 1), QLatin1Char('0'));
    return whole.isNegative() ? QLatin1Char('-') + text : text;
}

}  // namespace NumberText
