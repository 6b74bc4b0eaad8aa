/*
 * Converts script values to a wanted type and reads numbers from text. toType picks toNumber or
 * toBoolean by type and then applies the limits of that type; both read texts through parseNumber.
 * scanNumber does the reading for parseNumber, which demands that the whole text be a number, and
 * for leadingNumber, which takes what stands at the start. The converters that can fail return 0
 * or an error number and write their result only on success.
 */
#include "basic/BasicConvert.h"

#include "basic/BasicError.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace BasicConvert {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isAsciiDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Whether a number text that no Double can hold is too large (rather than too
// small): its power of ten, from the digits before the point (or the zeros
// after it) and the exponent, is above 0. Either way it is far from 0.
bool huge(const std::string& number) {
    // For 1e400 one digit plus the exponent gives 401, so it is too large. For 0.001e-400 two
    // zeros after the point give -2 and the exponent makes it -402, so it is too small.
    long long power = 0;
    size_t i = number[0] == '-' ? 1 : 0;
    while (i < number.size() && number[i] == '0')
        ++i;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
        ++power;
    if (power == 0 && i < number.size() && number[i] == '.') {
        for (++i; i < number.size() && number[i] == '0'; ++i)
            --power;
    }
    const size_t e = number.find('e');
    if (e != std::string::npos) {
        long long exponent = 0;
        // An 'e' in the buffer is followed by a sign or a digit, because scanNumber adds an
        // exponent only when it has digits.
        const bool negative = number[e + 1] == '-';
        for (size_t k = e + 1; k < number.size(); ++k) {
            if (number[k] >= '0' && number[k] <= '9')
                exponent = std::min(exponent * 10 + (number[k] - '0'), 1000000000LL);
        }
        power += negative ? -exponent : exponent;
    }
    return power > 0;
}

// Reads a number at text[pos]; returns the characters used (0 when none).
qsizetype scanNumber(QStringView text, qsizetype pos, double& out) {
    std::string buf;
    qsizetype i = pos;
    const qsizetype n = text.size();
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        // A plus sign is consumed but not copied, since std::from_chars does not accept a leading
        // one.
        if (text[i] == QLatin1Char('-')) buf += '-';
        ++i;
    }
    bool digits = false;
    while (i < n && isAsciiDigit(text[i])) {
        buf += char(text[i].unicode());
        ++i;
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        qsizetype k = i + 1;
        std::string frac;
        while (k < n && isAsciiDigit(text[k])) {
            frac += char(text[k].unicode());
            ++k;
        }
        // Digits on one side of the point are enough: "5." and ".5" are numbers, a lone point is
        // not.
        if (digits || !frac.empty()) {
            buf += '.';
            buf += frac;
            digits = true;
            i = k;
        }
    }
    if (!digits) return 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype k = i + 1;
        std::string exp = "e";
        if (k < n && (text[k] == QLatin1Char('+') || text[k] == QLatin1Char('-'))) {
            exp += char(text[k].unicode());
            ++k;
        }
        bool expDigits = false;
        while (k < n && isAsciiDigit(text[k])) {
            exp += char(text[k].unicode());
            ++k;
            expDigits = true;
        }
        // An 'e' without digits is not part of the number: in "2e+" just the 2 is used, and the
        // rest is left to the caller.
        if (expDigits) {
            buf += exp;
            i = k;
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(buf.data(), buf.data() + buf.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range of a Double: infinity, or zero for a tiny magnitude.
        value = huge(buf) ? std::numeric_limits<double>::infinity() : 0.0;
        if (buf[0] == '-') value = -value;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    out = value;
    return i - pos;
}

}  // namespace

// Blanks around the number are allowed, anything else is not, so "12 abc" fails. A number too
// large for a Double succeeds with infinity, which callers have to test for.
bool parseNumber(QStringView text, double& out) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    double value = 0.0;
    const qsizetype used = scanNumber(text, i, value);
    if (used == 0) return false;
    i += used;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i != text.size()) return false;
    out = value;
    return true;
}

// Here "12 abc" gives 12 and a text without a leading number gives 0. The result can be infinite.
double leadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    double value = 0.0;
    return scanNumber(text, i, value) > 0 ? value : 0.0;
}

double integral(double x) {
    if (!std::isfinite(x)) return x;
    const double nearest = std::round(x);
    // Absorbs small calculation errors before the fraction is cut: 2.9999999999 is within the
    // tolerance of 3 and becomes 3, while 2.9 becomes 2 and -2.9 becomes -2. The tolerance grows
    // with the size of x above 1.
    if (std::fabs(x - nearest) <= 1e-9 * std::fmax(1.0, std::fabs(x))) return nearest;
    return std::trunc(x);
}

int toNumber(const BasicValue& value, double& out) {
    if (!value.isString()) {
        // Only a host can hand in a number that is not finite.
        if (!std::isfinite(value.asNumber())) return BasicError::Overflow;
        out = value.asNumber();
        return 0;
    }
    double parsed = 0.0;
    if (!parseNumber(value.asString(), parsed)) return BasicError::RunTypeMismatch;
    // Text such as 1e400 is well formed, so it counts as an overflow and not as a type mismatch.
    if (!std::isfinite(parsed)) return BasicError::Overflow;
    out = parsed;
    return 0;
}

// Any number other than 0 is true. A text may be true or false in any letter case or else a
// number, so "0.0" is false and "abc" is a type mismatch.
int toBoolean(const BasicValue& value, bool& out) {
    if (!value.isString()) {
        out = value.asNumber() != 0.0;
        return 0;
    }
    const QString& text = value.asString();
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        out = true;
        return 0;
    }
    if (trimmed.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        out = false;
        return 0;
    }
    double parsed = 0.0;
    if (!parseNumber(text, parsed)) return BasicError::RunTypeMismatch;
    out = parsed != 0.0;
    return 0;
}

int toType(const BasicValue& value, BasicType type, BasicValue& out) {
    switch (type) {
        case BasicType::Variant:
            out = value;
            return 0;
        case BasicType::String:
            out = BasicValue::string(value.toText());
            return 0;
        case BasicType::Boolean: {
            bool b = false;
            if (const int err = toBoolean(value, b)) return err;
            out = BasicValue::boolean(b);
            return 0;
        }
        case BasicType::Double: {
            double d = 0.0;
            if (const int err = toNumber(value, d)) return err;
            out = BasicValue::number(d);
            return 0;
        }
        case BasicType::Integer: {
            double d = 0.0;
            if (const int err = toNumber(value, d)) return err;
            d = integral(d);
            // The range is tested after the fraction is gone, so 2147483648 is the first value too
            // large.
            if (!(d >= -2147483648.0 && d <= 2147483647.0)) return BasicError::Overflow;
            // -0.5, for example, is cut to -0.0, and adding 0.0 turns that into 0.
            out = BasicValue::number(d + 0.0);  // no negative zero
            return 0;
        }
        case BasicType::Single: {
            double d = 0.0;
            if (const int err = toNumber(value, d)) return err;
            // Tested before the cast, because converting a double beyond the range of float is
            // undefined in C++.
            if (std::fabs(d) > double(std::numeric_limits<float>::max())) {
                return BasicError::Overflow;
            }
            // The value goes through float to lose the extra precision: 0.1 is stored as about
            // 0.1000000015.
            out = BasicValue::number(double(static_cast<float>(d)));
            return 0;
        }
    }
    return BasicError::RunTypeMismatch;
}

// Gives the value a variable of the type starts with; BasicContext also stores it when a
// conversion fails.
BasicValue defaultFor(BasicType type) {
    switch (type) {
        case BasicType::Variant:
            return {};
        case BasicType::Boolean:
            return BasicValue::boolean(false);
        case BasicType::String:
            return BasicValue::string(QString());
        case BasicType::Integer:
        case BasicType::Double:
        case BasicType::Single:
            return BasicValue::number(0.0);
    }
    return {};
}

}  // namespace BasicConvert
