#include "core/NumberFormat.h"

#include "core/Cell.h"
#include "core/Flags.h"
#include "core/FormatMask.h"
#include "core/Machine.h"
#include "core/NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

// The three number texts all come from the same masks and the same layout rule:
// a sign position, a digit area of 10 positions (8 or 7 when an exponent
// field follows) and the exponent field. The masks always write "." and ",";
// the calculator's own radix and grouping marks (flags 28 and 29) are put in
// while the digits are laid out.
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

// "0." + the first n characters of "0000000##" + "E+00": n fraction digits up
// to 7, then one or two more that are dropped when they are trailing zeros.
const FormatMask& sciMask(int n) {
    static const auto masks = [] {
        std::array<FormatMask, 10> a{FormatMask("0.E+00"),         FormatMask("0.0E+00"),
                                     FormatMask("0.00E+00"),       FormatMask("0.000E+00"),
                                     FormatMask("0.0000E+00"),     FormatMask("0.00000E+00"),
                                     FormatMask("0.000000E+00"),   FormatMask("0.0000000E+00"),
                                     FormatMask("0.0000000#E+00"), FormatMask("0.0000000##E+00")};
        return a;
    }();
    return masks[size_t(std::min(n, 9))];
}

// "0." + n times "#": the ENG mantissa, trailing zeros dropped.
const FormatMask& engMask(int n) {
    static const auto masks = [] {
        std::array<FormatMask, 11> a{
            FormatMask("0."),          FormatMask("0.#"),         FormatMask("0.##"),
            FormatMask("0.###"),       FormatMask("0.####"),      FormatMask("0.#####"),
            FormatMask("0.######"),    FormatMask("0.#######"),   FormatMask("0.########"),
            FormatMask("0.#########"), FormatMask("0.##########")};
        return a;
    }();
    return masks[size_t(std::min(n, 10))];
}

// "#########0." + n times "0": exactly n decimals.
const FormatMask& fixMask(int n) {
    static const auto masks = [] {
        std::array<FormatMask, 10> a{
            FormatMask("#########0."),         FormatMask("#########0.0"),
            FormatMask("#########0.00"),       FormatMask("#########0.000"),
            FormatMask("#########0.0000"),     FormatMask("#########0.00000"),
            FormatMask("#########0.000000"),   FormatMask("#########0.0000000"),
            FormatMask("#########0.00000000"), FormatMask("#########0.000000000")};
        return a;
    }();
    return masks[size_t(std::min(n, 9))];
}

constexpr double kPow10Neg[16] = {1,    1e-1, 1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,
                                  1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15};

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

QString finish(std::string& text, bool compact) {
    if (compact) {
        text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    } else {
        std::replace(text.begin(), text.end(), '+', ' ');
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace

namespace General {

QString FNum(const Machine& m, double x, bool compact) {
    const Marks marks = marksOf(m);
    const int n = digitsOf(m);
    Format format = formatOf(m);

    // A negative zero is not below zero; a NaN shows as the zero it is stored as.
    const char sign = x < 0 ? '-' : ' ';
    double a = std::isnan(x) ? 0.0 : std::fabs(x);

    if (a < 1e-99) {
        a = 0.0;
    } else if (a > 9.9999999e99) {
        a = (10.0 - kPow10Neg[std::min(n, 10)]) * 1e99;
        format = Format::Sci;
    } else if (format == Format::Fix && (a > 9999999999.0 || a < kPow10Neg[n])) {
        format = Format::Sci;
    }

    std::string text;  // the masked number: digits, ".", and "E" + exponent
    text.reserve(24);
    switch (format) {
        case Format::Fix:
            fixMask(n).append(a + 1e-10, text);
            break;
        case Format::Sci:
            sciMask(n).append(a, text);
            break;
        case Format::Eng: {
            sciMask(n).append(a, text);
            const size_t e = text.find('E');
            int k = 0;
            const char* ep = text.data() + e + 1;
            if (*ep == '+') ++ep;
            std::from_chars(ep, text.data() + text.size(), k);
            double mant = 0.0;
            std::from_chars(text.data(), text.data() + e, mant);
            const char expSign = k < 0 ? '-' : '+';
            const int r = ((k % 3) + 3) % 3;
            if (r == 1) {
                mant *= 10;
                k -= 1;
            } else if (r == 2) {
                mant *= 100;
                k -= 2;
            }
            text.clear();
            engMask(n).append(mant, text);
            text += 'E';
            if (k == 0) {
                text += "+00";
            } else {
                text += expSign;
                const int ak = std::abs(k);
                if (ak < 10) text += '0';
                text += std::to_string(ak);
            }
            break;
        }
    }

    // Split into integer digits, fraction digits and exponent field.
    const size_t e = text.find('E');
    std::string exponent = e == std::string::npos ? std::string() : text.substr(e + 1);
    if (exponent.size() == 2) exponent.insert(exponent.begin() + 1, '0');
    const std::string_view mantissa(text.data(), e == std::string::npos ? text.size() : e);
    const size_t dot = mantissa.find('.');
    const std::string_view intDigits = mantissa.substr(0, dot);
    std::string_view fracDigits =
        dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);

    const int positions = exponent.empty() ? 10 : 11 - int(exponent.size());
    const int room = std::max(0, positions - int(intDigits.size()));
    // Fraction digits beyond the area are cut, not rounded.
    if (int(fracDigits.size()) > room) fracDigits = fracDigits.substr(0, size_t(room));

    std::string out;
    out.reserve(32);
    out += sign;
    appendInteger(intDigits, marks.group, out);
    out += marks.radix;
    out += fracDigits;
    if (compact) {
        if (!exponent.empty()) {
            out += 'E';
            out += exponent;
        }
    } else {
        out.append(size_t(room) - fracDigits.size(), ' ');
        out += exponent;
    }
    return finish(out, compact);
}

QString NumBuild(const Machine& m, const QString& cell, bool full) {
    if (!Cell::isNumber(cell)) return QLatin1Char('"') + Cell::payload(cell) + QLatin1Char('"');
    const double x = Cell::value(cell);
    if (full || formatOf(m) == Format::Sci) return NumberText::registerForm(x);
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
