#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>
#include <vector>

// Numeric format masks, as the number texts of the calculator are written:
// "0" a digit always written, "#" a digit written only where significant (no
// leading integer zeros, no trailing fraction zeros), "." the decimal point,
// "," anywhere in the integer digits groups them by threes, "E+00"/"E-00"
// scientific notation (exponent sign always / only when negative, at least as
// many exponent digits as placeholders). In the literal text "+" writes the
// value's sign ("+" or "-") and "-" writes "-" for a negative value; without
// either no sign is written. Up to three sections split by ";" serve positive,
// negative and zero values; the digits are always those of the magnitude.
//
// The output never depends on the system locale: the decimal point is always
// "." and the grouping mark always ",". Each mask rounds the exact value to
// nearest at its last written digit. NaN and infinities have no digits and are
// written as zero.
class FormatMask {
  public:
    explicit FormatMask(std::string_view mask);

    // The value under the mask.
    QString format(double value) const;
    // Appends the value under the mask to out (Latin-1 text).
    void append(double value, std::string& out) const;

    // One-off formatting for masks that are not used often.
    static QString format(double value, std::string_view mask);

  private:
    struct Token {
        enum Kind { Literal, Sign, MinusSign, Number } kind;
        char ch = 0;
    };
    struct Section {
        std::vector<Token> tokens;
        int intDigits = 0;    // "0" and "#" before the point
        int intRequired = 0;  // "0" among them
        bool grouping = false;
        bool point = false;
        int fracRequired = 0;  // up to the last "0" after the point
        int fracOptional = 0;  // "#" after that
        bool exponent = false;
        bool expSignAlways = false;
        int expDigits = 0;
    };

    static Section parse(std::string_view text);
    static void appendNumber(const Section& s, double magnitude, std::string& out);

    std::vector<Section> sections_;
};
