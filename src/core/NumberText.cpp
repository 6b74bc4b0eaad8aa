#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace NumberText {

double read(QStringView text, int* consumed) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;

    std::string buf;
    buf.reserve(32);
    qsizetype end = i;  // index after the last character of the valid prefix
    qsizetype j = i;
    if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-'))) {
        buf += char(text[j].unicode());
        ++j;
    }
    bool digits = false;
    while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
        buf += char(text[j].unicode());
        ++j;
        digits = true;
    }
    if (j < n && (text[j] == QLatin1Char('.') || text[j] == QLatin1Char(','))) {
        qsizetype k = j + 1;
        std::string frac;
        while (k < n && text[k].isDigit() && text[k].unicode() < 128) {
            frac += char(text[k].unicode());
            ++k;
        }
        if (digits || !frac.empty()) {
            buf += '.';
            buf += frac;
            j = k;
            digits = true;
        }
    }
    if (!digits) {
        if (consumed) *consumed = 0;
        return 0.0;
    }
    end = j;
    if (j < n && (text[j] == QLatin1Char('E') || text[j] == QLatin1Char('e'))) {
        qsizetype k = j + 1;
        std::string exp = "e";
        if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-'))) {
            exp += char(text[k].unicode());
            ++k;
        }
        bool expDigits = false;
        while (k < n && text[k].isDigit() && text[k].unicode() < 128) {
            exp += char(text[k].unicode());
            ++k;
            expDigits = true;
        }
        if (expDigits) {
            buf += exp;
            end = k;
        }
    }
    if (consumed) *consumed = int(end);

    const char* first = buf.data();
    if (*first == '+') ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, buf.data() + buf.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large: infinity with its sign; too small: zero with its sign.
        const bool negative = buf[0] == '-';
        const auto e = buf.find('e');
        const bool hugeExp = e != std::string::npos && buf[e + 1] != '-';
        value = hugeExp ? HUGE_VAL : 0.0;
        if (negative) value = -value;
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

}  // namespace NumberText
