/*
 * Formats a double as text under a mask that is parsed once, at construction. The constructor cuts
 * the mask at each ";" and parse() turns every section into a list of tokens plus the digit counts
 * of its number. append() chooses a section by the value's sign and walks its tokens, and
 * appendNumber() writes the digits where the Number token stands, always from the magnitude. The
 * constructor stores at least one section, even for an empty mask, and append() relies on that
 * when it takes the first.
 */
#include "core/FormatMask.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Enough for any finite double in fixed notation (309 integer digits) with the
// longest fraction a mask may ask for.
constexpr int kMaxFraction = 100;
constexpr size_t kBufferSize = 512;

// A comma goes before a digit when the digits left, itself included, are a multiple of three: in
// "1234567" that is at index 1 (6 left) and index 4 (3 left), giving "1,234,567". The test on i
// keeps "123" from starting with a comma.
void appendGrouped(std::string_view digits, std::string& out) {
    const size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
}

}  // namespace

FormatMask::FormatMask(std::string_view mask) {
    size_t start = 0;
    while (true) {
        const size_t end = mask.find(';', start);
        sections_.push_back(
            parse(mask.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// Only the first run of placeholders becomes the Number token, as a section has one set of counts.
// Placeholders after it are literal text: "0-0" gives a number, a minus sign and a literal "0".
FormatMask::Section FormatMask::parse(std::string_view text) {
    Section s;
    bool numberSeen = false;
    size_t i = 0;
    const size_t n = text.size();
    auto isNumberChar = [](char c) { return c == '0' || c == '#' || c == ',' || c == '.'; };
    while (i < n) {
        const char c = text[i];
        if (!numberSeen && isNumberChar(c)) {
            numberSeen = true;
            s.tokens.push_back({Token::Number});
            std::string frac;  // the placeholders after the point
            while (i < n && isNumberChar(text[i])) {
                const char d = text[i];
                if (d == '.') {
                    // A second point ends the number and is then read as literal text, so "0.0.0"
                    // is the number "0.0" followed by ".0".
                    if (s.point) break;
                    s.point = true;
                } else if (d == ',') {
                    if (!s.point) s.grouping = true;
                } else if (s.point) {
                    frac += d;
                } else {
                    ++s.intDigits;
                    if (d == '0') ++s.intRequired;
                }
                ++i;
            }
            // A "#" before the last "0" has to be written as well, or that zero's digit would lose
            // its place: "#0#" gives two required digits and one optional.
            const size_t lastZero = frac.rfind('0');
            s.fracRequired = lastZero == std::string::npos ? 0 : int(lastZero) + 1;
            s.fracOptional = int(frac.size()) - s.fracRequired;
            // The cap is on the sum, with required digits served first, so the fixed notation of
            // any finite double still fits the buffer.
            s.fracRequired = std::min(s.fracRequired, kMaxFraction);
            s.fracOptional = std::min(s.fracOptional, kMaxFraction - s.fracRequired);
            // An "E" counts as an exponent only with a sign right behind it; otherwise it stays
            // literal text.
            if (i + 1 < n && (text[i] == 'E' || text[i] == 'e') &&
                (text[i + 1] == '+' || text[i + 1] == '-')) {
                s.exponent = true;
                s.expSignAlways = text[i + 1] == '+';
                i += 2;
                while (i < n && (text[i] == '0' || text[i] == '#')) {
                    ++s.expDigits;
                    ++i;
                }
            }
            continue;
        }
        // A backslash makes the next character literal, so "\-" writes a hyphen whatever the
        // value's sign. One at the very end of the section stands for itself.
        if (c == '\\' && i + 1 < n) {
            s.tokens.push_back({Token::Literal, text[i + 1]});
            i += 2;
            continue;
        }
        if (c == '+')
            s.tokens.push_back({Token::Sign});
        else if (c == '-')
            s.tokens.push_back({Token::MinusSign});
        else
            s.tokens.push_back({Token::Literal, c});
        ++i;
    }
    return s;
}

void FormatMask::appendNumber(const Section& s, double magnitude, std::string& out) {
    char buf[kBufferSize];
    const int fraction = s.fracRequired + s.fracOptional;
    if (s.exponent) {
        // The mask's integer digits all come from the mantissa, and the exponent is lowered to
        // match. Under "##0.0E+0", 12346 becomes "1.235e+04", its digits "1235", the exponent 4 -
        // 2 = 2, and the result "123.5E+2".
        const int intDigits = std::max(1, s.intDigits);
        const auto r = std::to_chars(buf, buf + sizeof buf, magnitude,
                                     std::chars_format::scientific, intDigits - 1 + fraction);
        // "d.ddde+XX": the digits without the point, then the exponent.
        std::string digits;
        digits.reserve(size_t(intDigits + fraction));
        const char* p = buf;
        for (; p < r.ptr && *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        int exponent = 0;
        if (p < r.ptr) {
            const char* q = p + 1;
            // from_chars accepts a leading "-" but no "+", so the plus has to be skipped first.
            if (*q == '+') ++q;
            std::from_chars(q, r.ptr, exponent);
        }
        exponent -= intDigits - 1;
        size_t fracEnd = digits.size();
        while (fracEnd > size_t(intDigits + s.fracRequired) && digits[fracEnd - 1] == '0')
            --fracEnd;
        const std::string_view intPart(digits.data(), size_t(intDigits));
        if (s.grouping)
            appendGrouped(intPart, out);
        else
            out += intPart;
        // The point follows the mask, not the digits left: it is written even when every optional
        // zero after it was dropped.
        if (s.point) {
            out += '.';
            out.append(digits, size_t(intDigits), fracEnd - size_t(intDigits));
        }
        out += 'E';
        if (exponent < 0)
            out += '-';
        else if (s.expSignAlways)
            out += '+';
        char ebuf[8];
        const auto er = std::to_chars(ebuf, ebuf + sizeof ebuf, std::abs(exponent));
        for (int k = int(er.ptr - ebuf); k < s.expDigits; ++k)
            out += '0';
        out.append(ebuf, er.ptr);
        return;
    }

    const auto r =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, fraction);
    if (r.ec != std::errc()) {
        out += '0';
        return;
    }
    const std::string_view text(buf, size_t(r.ptr - buf));
    const size_t dot = text.find('.');
    std::string_view intPart = text.substr(0, dot);
    std::string_view fracPart =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // Fixed notation writes 0.5 with a leading "0", which is dropped here so that "#.##" gives
    // ".5". Under "0.##" the padding below puts it back, giving "0.5".
    while (!intPart.empty() && intPart.front() == '0')
        intPart.remove_prefix(1);
    // Declared outside the block because intPart may view it until the digits are written. Padding
    // comes before grouping, so 42 under "0,000" becomes "0042" and then "0,042".
    std::string padded;
    if (int(intPart.size()) < s.intRequired) {
        padded.assign(size_t(s.intRequired) - intPart.size(), '0');
        padded += intPart;
        intPart = padded;
    }
    if (s.grouping)
        appendGrouped(intPart, out);
    else
        out += intPart;
    while (int(fracPart.size()) > s.fracRequired && fracPart.back() == '0')
        fracPart.remove_suffix(1);
    if (s.point) {
        out += '.';
        out += fracPart;
    }
}

// Sign and section are settled before rounding: -0.001 under "0.00;-0.00" takes the second section
// and gives "-0.00". A negative zero compares equal to zero and counts as not negative.
void FormatMask::append(double value, std::string& out) const {
    if (!std::isfinite(value)) value = 0.0;
    const bool negative = value < 0;
    const Section* s = &sections_[0];
    if (value == 0 && sections_.size() >= 3)
        s = &sections_[2];
    else if (negative && sections_.size() >= 2)
        s = &sections_[1];
    // A section left empty falls back to the first, so "0;-0;" writes zero under "0".
    if (s->tokens.empty()) s = &sections_[0];
    for (const Token& p : s->tokens) {
        switch (p.kind) {
            case Token::Literal:
                out += p.ch;
                break;
            case Token::Sign:
                out += negative ? '-' : '+';
                break;
            case Token::MinusSign:
                if (negative) out += '-';
                break;
            case Token::Number:
                appendNumber(*s, std::fabs(value), out);
                break;
        }
    }
}

QString FormatMask::format(double value) const {
    std::string out;
    out.reserve(32);
    append(value, out);
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString FormatMask::format(double value, std::string_view mask) {
    return FormatMask(mask).format(value);
}
