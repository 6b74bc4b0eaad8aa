#include "core/NumberFormat.h"

#include "core/Cell.h"
#include "core/Flags.h"
#include "core/Machine.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

// The number texts share one layout rule: a sign position, a digit area of 10
// positions (8 or 7 when an exponent field follows) and the exponent field,
// with the calculator's own radix and grouping marks (flags 28 and 29). The
// digits of a number come from its exact ten-digit value, never from a binary
// double: rounded once, half away from zero, at the places the format asks
// for, then cut where the digit area ends.
namespace {

enum class Format { Fix, Sci, Eng };

struct Marks {
    char radix;
    char group;  // 0: no grouping
};

Marks marksOf(const Machine& m) {
    const bool point = m.flag(Flags::DecimalPoint);
    return {point ? '.' : ',', m.flag(Flags::Grouping) ? (point ? ',' : '.') : char(0)};
}

int digitsOf(const Machine& m) {
    return 8 * m.flag(Flags::Digits8) + 4 * m.flag(Flags::Digits4) + 2 * m.flag(Flags::Digits2) +
           m.flag(Flags::Digits1);
}

// FIX with only flag 40, ENG with only flag 41; anything else (both clear, or
// both set, which only a loaded file can hold) is SCI.
Format formatOf(const Machine& m) {
    const bool fix = m.flag(Flags::Fix);
    const bool eng = m.flag(Flags::Eng);
    if (fix && !eng) return Format::Fix;
    if (eng && !fix) return Format::Eng;
    return Format::Sci;
}

constexpr std::uint64_t kPow10[] = {1,       10,       100,       1000,       10000,         100000,
                                    1000000, 10000000, 100000000, 1000000000, 10000000000ULL};
constexpr std::uint64_t kFirstMantissa = kPow10[Decimal::kDigits - 1];
constexpr std::uint64_t kMantissaEnd = kPow10[Decimal::kDigits];

// A magnitude as the registers hold it: ten digits (0 for zero) and the power
// of ten of the first.
struct Digits {
    std::uint64_t mantissa = 0;
    int exponent = 0;
};

// The magnitude rounded once, half away from zero, to its first `keep`
// digits: 0 rounds at the place above the first digit, fewer gives zero. A
// carry moves the first digit one place up (9.9996 to four digits is 10.00).
Digits rounded(const Decimal& a, int keep) {
    if (a.isZero() || keep >= Decimal::kDigits) return {a.mantissa(), a.exponent()};
    if (keep < 0) return {};
    const std::uint64_t unit = kPow10[Decimal::kDigits - keep];
    std::uint64_t m = a.mantissa() / unit * unit;
    if (a.mantissa() - m >= unit / 2) m += unit;
    if (m == 0) return {};
    if (m == kMantissaEnd) return {kFirstMantissa, a.exponent() + 1};
    return {m, a.exponent()};
}

// What the display shows of a number: its sign, the format it is written in,
// its magnitude rounded where the format asks, and the digits after the
// point the format writes (FIX and SCI; ENG drops its trailing zeros). The
// layout below then cuts what has no room, never rounding again. The display,
// every text made in its format and RND all take their digits from here, so
// that what is printed, listed or kept is what was shown.
struct Shown {
    bool negative = false;
    Format format = Format::Sci;
    Digits digits;
    int decimals = 0;
};

Shown shown(const Machine& m, const Decimal& x) {
    const int n = digitsOf(m);
    Shown s;
    s.negative = x.isNegative();
    s.format = formatOf(m);
    const Decimal a = x.abs();
    // SCI and ENG round the mantissa at n places, a count above 9 acting as
    // 9; with ten digits held, 9 places leave the digits as they are.
    const int sciDecimals = std::min(n, 9);

    // Below the range a zero, in the format the flags give.
    if (a.range() == Decimal::Range::Below) {
        s.decimals = sciDecimals;
        return s;
    }
    // Above 9.9999999E99 a nine for every place, in SCI.
    if (a.exponent() > 99 || (a.exponent() == 99 && a.mantissa() > 9999999900ULL)) {
        s.format = Format::Sci;
        s.decimals = sciDecimals;
        s.digits = {kMantissaEnd - kPow10[Decimal::kDigits - 1 - sciDecimals], 99};
        return s;
    }
    // FIX shows a magnitude from 10^-n to 9999999999, judged on the number
    // held, rounded at n decimals as far as the ten positions leave room
    // beside the integer digits: for ten digits held, rounding there is what
    // rounding at n and cutting gives. A carry adds an integer digit only
    // where a digit was dropped, so the rounded number still fits.
    if (s.format == Format::Fix) {
        if (a.exponent() < Decimal::kDigits && a.exponent() >= -n) {
            const int intDigits = std::max(1, a.exponent() + 1);
            s.decimals = std::min({n, 9, Decimal::kDigits - intDigits});
            s.digits = rounded(a, a.exponent() + 1 + s.decimals);
            return s;
        }
        s.format = Format::Sci;
    }
    // ENG rounds as SCI does and only then moves the point, so a carry at
    // n places may still change its exponent.
    s.decimals = sciDecimals;
    // A carry out of 9.99…E99 up to 9.9999999E99 shows the exponent 100 (the
    // digit area gives up a position to its third digit): what RND keeps of
    // it is then beyond the range, and refused as any result is.
    s.digits = rounded(a, 1 + sciDecimals);
    return s;
}

// Where the shown digits stand in the text, by the power of ten each stands
// for: the integer digits from `high` down to `low`, then the fraction down to
// `last`, cut to what the digit area leaves beside the integer digits (eight
// positions beside a two-digit exponent, seven beside three, ten without).
struct Layout {
    int high = 0;
    int low = 0;
    int last = 0;
    int exponent = 0;
    bool hasExponent = true;
    int room = 0;  // fraction positions, padded with blanks in the display
};

int trailingZeros(std::uint64_t mantissa) {
    int zeros = 0;
    for (; mantissa != 0 && mantissa % 10 == 0; mantissa /= 10)
        ++zeros;
    return zeros;
}

Layout layoutOf(const Shown& s) {
    Layout l;
    const int first = s.digits.exponent;
    switch (s.format) {
        case Format::Fix:
            l.hasExponent = false;
            l.high = std::max(0, first);
            l.last = -s.decimals;
            break;
        case Format::Sci:
            l.high = l.low = l.exponent = first;
            l.last = first - s.decimals;
            break;
        case Format::Eng:
            l.exponent = first - ((first % 3) + 3) % 3;
            l.high = first;
            l.low = l.exponent;
            l.last = s.digits.mantissa == 0 ? l.low
                                            : std::min(l.low, first - (Decimal::kDigits - 1) +
                                                                  trailingZeros(s.digits.mantissa));
            break;
    }
    const int positions = !l.hasExponent ? 10 : std::abs(l.exponent) >= 100 ? 7 : 8;
    l.room = std::max(0, positions - (l.high - l.low + 1));
    l.last = std::max(l.last, l.low - l.room);
    return l;
}

// Appends the integer digits with the grouping mark between groups of three,
// leading zeros dropped and at least one digit.
void appendInteger(std::string_view digits, char group, std::string& out) {
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    if (digits.empty()) digits = "0";
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (group && i > 0 && (n - i) % 3 == 0) out += group;
        out += digits[i];
    }
}

// Cuts or pads text to the given number of positions; the marks take none.
void appendPositions(std::string_view text, int positions, Marks marks, std::string& out) {
    int used = 0;
    for (char c : text) {
        const bool mark = c == marks.radix || (marks.group && c == marks.group);
        if (!mark && used == positions) break;
        out += c;
        if (!mark) ++used;
    }
    out.append(size_t(positions - used), ' ');
}

}  // namespace

namespace General {

Decimal ShownValue(const Machine& m, const Decimal& x) {
    const Shown s = shown(m, x);
    const Layout l = layoutOf(s);
    // The digits below the last one shown are cut.
    const int low = s.digits.exponent - (Decimal::kDigits - 1);
    const int cut = std::clamp(l.last - low, 0, Decimal::kDigits);
    return Decimal::fromParts(s.negative, s.digits.mantissa / kPow10[cut], low + cut);
}

QString FNum(const Machine& m, const Decimal& x, bool compact) {
    const Marks marks = marksOf(m);
    const Shown s = shown(m, x);
    const Layout l = layoutOf(s);

    char mantissa[Decimal::kDigits];
    std::uint64_t rest = s.digits.mantissa;
    for (int i = Decimal::kDigits - 1; i >= 0; --i, rest /= 10)
        mantissa[i] = char('0' + rest % 10);
    const int first = s.digits.exponent;
    // The digit standing for 10^place.
    const auto digitAt = [&](int place) {
        const int i = first - place;
        return i >= 0 && i < Decimal::kDigits ? mantissa[i] : '0';
    };

    char expField[8];
    int expLength = 0;
    if (l.hasExponent) {
        expField[expLength++] = l.exponent < 0 ? '-' : '+';
        const int e = std::abs(l.exponent);
        if (e < 10) expField[expLength++] = '0';
        expLength =
            int(std::to_chars(expField + expLength, expField + sizeof expField, e).ptr - expField);
    }
    const int fracLength = l.low - l.last;

    char out[48];
    int o = 0;
    if (!compact || s.negative) out[o++] = s.negative ? '-' : ' ';
    for (int place = l.high; place >= l.low; --place) {
        out[o++] = digitAt(place);
        if (marks.group && place > l.low && (place - l.low) % 3 == 0) out[o++] = marks.group;
    }
    out[o++] = marks.radix;
    for (int place = l.low - 1; place >= l.last; --place)
        out[o++] = digitAt(place);
    if (compact) {
        if (l.hasExponent) out[o++] = 'E';
    } else {
        for (int i = fracLength; i < l.room; ++i)
            out[o++] = ' ';
        if (l.hasExponent && expField[0] == '+') expField[0] = ' ';
    }
    for (int i = 0; i < expLength; ++i)
        out[o++] = expField[i];
    return QString::fromLatin1(out, o);
}

QString NumBuild(const Machine& m, const QString& cell, bool full) {
    if (!Cell::isNumber(cell)) return QLatin1Char('"') + Cell::payload(cell) + QLatin1Char('"');
    const Decimal x = Cell::decimal(cell);
    if (full || formatOf(m) == Format::Sci) return x.registerForm();
    return FNum(m, x, true);
}

QString EditNumPrep(const Machine& m, const QString& cell) {
    const Marks marks = marksOf(m);
    const QString payload = Cell::payload(cell);

    // sign, integer digits, optional decimal mark and fraction, optional "E",
    // exponent sign and exponent digits. Entry texts carry "." or ",".
    const qsizetype ePos = payload.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    const QStringView mant = QStringView(payload).left(ePos < 0 ? payload.size() : ePos);
    const QStringView expo = ePos < 0 ? QStringView() : QStringView(payload).mid(ePos + 1);

    QChar entrySign = QLatin1Char('+');
    QStringView rest = mant;
    if (!rest.isEmpty() && (rest[0] == QLatin1Char('+') || rest[0] == QLatin1Char('-'))) {
        entrySign = rest[0];
        rest = rest.mid(1);
    }
    qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot < 0) dot = rest.indexOf(QLatin1Char(','));
    const bool pointTyped = dot >= 0;
    const QStringView intPart = pointTyped ? rest.left(dot) : rest;
    const QStringView fracPart = pointTyped ? rest.mid(dot + 1) : QStringView();

    std::string body;
    body.reserve(32);
    appendInteger(intPart.toLatin1().toStdString(), marks.group, body);
    if (pointTyped) {
        body += marks.radix;
        body += fracPart.toLatin1().toStdString();
    }

    std::string out(1, entrySign == QLatin1Char('-') ? '-' : ' ');
    if (m.flag(Flags::ExponentEntry)) {
        appendPositions(body, 8, marks, out);
        const QStringView expDigits = expo.isEmpty() ? QStringView() : expo.mid(1);
        out += !expo.isEmpty() && expo[0] == QLatin1Char('-') ? '-' : ' ';
        if (expDigits.size() >= 2) {
            out += expDigits.toLatin1().toStdString();
        } else if (expDigits.size() == 1) {
            out += expDigits[0].toLatin1();
            out += '_';
        } else {
            out += "_ ";
        }
    } else {
        // With ten digits typed the cursor falls outside the area.
        body += '_';
        appendPositions(body, 10, marks, out);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

}  // namespace General
