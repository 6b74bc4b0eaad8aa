/*
 * Rounds doubles by their printed decimal digits instead of their binary value. The number is
 * written out to ten significant digits, cut and carried as text, then read back as a double.
 * Rounding to a place is first turned into a count of digits to keep.
 */
#include "functions/math/DecimalRound.h"

#include "core/NumberText.h"

#include <charconv>
#include <cmath>
#include <string>

namespace DecimalRound {

namespace {

struct Digits {
    std::string digits;  // ten, the first nonzero
    int exponent = 0;    // of the first digit
};

// Needs a positive finite value, since a minus sign would shift the substrings. 2.675 prints as
// 2.675000000e+00 and gives "2675000000" with exponent 0.
Digits digitsOf(double magnitude) {
    char buf[40];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 9);
    const std::string s(buf, r.ptr);  // d.ddddddddde+XX
    return {s.substr(0, 1) + s.substr(2, 9), std::stoi(s.substr(s.find('e') + 1))};
}

}  // namespace

int exponent(double v) {
    if (v == 0.0 || !std::isfinite(v)) return 0;
    return digitsOf(std::fabs(v)).exponent;
}

double significant(double v, int keep) {
    if (v == 0.0 || !std::isfinite(v)) return v;
    Digits d = digitsOf(std::fabs(v));
    const int size = int(d.digits.size());
    if (keep >= size) return v;
    double magnitude = 0.0;
    if (keep <= 0) {
        if (keep == 0 && d.digits[0] >= '5') magnitude = std::pow(10.0, d.exponent + 1);
    } else {
        std::string kept = d.digits.substr(0, size_t(keep));
        if (d.digits[size_t(keep)] >= '5') {
            int i = keep - 1;
            // The carry runs left through the nines. 9.96 to two digits keeps "99", which becomes
            // "00", then "10" with the exponent raised by one: 10.
            while (i >= 0 && kept[size_t(i)] == '9')
                kept[size_t(i--)] = '0';
            if (i >= 0) {
                ++kept[size_t(i)];
            } else {
                kept.insert(kept.begin(), '1');
                kept.pop_back();
                ++d.exponent;
            }
        }
        // The kept digits are read as an integer, so the exponent drops by keep - 1: 2.675 to
        // three digits is 268E-2.
        const std::string text = kept + "E" + std::to_string(d.exponent - keep + 1);
        magnitude = NumberText::read(QString::fromLatin1(text.c_str()));
    }
    return std::copysign(magnitude, v);
}

double toPlace(double v, int place) {
    return significant(v, exponent(v) - place + 1);
}

}  // namespace DecimalRound
