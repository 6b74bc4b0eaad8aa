#include "core/KeyEquivalences.h"

#include "core/Machine.h"

#include <array>

namespace General {

namespace {

// By face key index: rows 1 to 8 in key-code order, ENTER, the four top keys
// and SHIFT.
// clang-format off
constexpr std::array<const char*, 39> kDefault = {
    "097", "098", "099", "100", "101",                     // ∑+ 1/X SQRT LOG LN
    "102", "103", "104", "105", "106",                     // X<>Y RDN SIN COS TAN
    "107", "108", "109", "078",                            // XEQ STO RCL SST
    "111", "112", "127,008",                               // CHS EEX back-arrow
    "045,113", "055,114", "056,115", "057,116",            // - 7 8 9
    "043,117", "052,118", "053,119", "054,120",            // + 4 5 6
    "042,121", "049,122", "050,061", "051,063",            // * 1 2 3
    "047,058", "048,032", "044,046,059,096", "082",        // / 0 . R/S
    "013,003,110",                                         // ENTER
    "081", "085", "080", "065", "083",                     // ON USER PRGM ALPHA SHIFT
};
// clang-format on

constexpr std::array<const char*, 32> kControlNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",
};

// The leading decimal digits of a field as a number (none: 0).
int leadingNumber(const QString& field) {
    int value = 0;
    for (QChar c : field) {
        if (!c.isDigit() || value > 0x10FFFF) break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

}  // namespace

void DefaultKeyboard(Machine& m) {
    QStringList lists;
    for (const char* list : kDefault)
        lists.append(QString::fromLatin1(list));
    m.sim.KeyEquiv = lists;
}

QString DefaultKeyEquiv(int index) {
    if (index < 0 || index >= int(kDefault.size())) return {};
    return QString::fromLatin1(kDefault[size_t(index)]);
}

int KeyCode(QStringView text) {
    if (text.isEmpty()) return -1;
    const QChar first = text.front();
    // A surrogate pair is one character; a half alone is read as the code
    // unit it is.
    if (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate())
        return int(QChar::surrogateToUcs4(first, text[1]));
    return first.unicode();
}

QString KeyText(int code) {
    if (code < 0) return {};
    if (code < 32) return QString::fromLatin1(kControlNames[size_t(code)]);
    if (code == 32) return QStringLiteral("SP");
    if (code == 127) return QStringLiteral("DEL");
    // Half of a character (a list of an earlier version) names none.
    if (QChar::isSurrogate(char32_t(code)) || code > 0x10FFFF)
        return QString(QChar::ReplacementCharacter);
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

QString KeyEquivCode(int code) {
    return QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

QString KeyEquivAdd(const QString& list, int code) {
    if (list.isEmpty()) return KeyEquivCode(code);
    return list + QLatin1Char(',') + KeyEquivCode(code);
}

QStringList KeyEquivNames(const QString& list) {
    QStringList names;
    for (const QString& field : list.split(QLatin1Char(',')))
        names.append(KeyText(leadingNumber(field)));
    return names;
}

int KeyEquivFirstCode(const QString& list) {
    return leadingNumber(list);
}

int KeyEquivIndex(const QStringList& keyEquiv, int code) {
    // Whole fields are compared, so a code never matches inside a longer one
    // (364 in 8364).
    const QString wanted = KeyEquivCode(code);
    for (int i = 0; i < int(keyEquiv.size()); ++i)
        if (keyEquiv[i].split(QLatin1Char(',')).contains(wanted)) return i;
    return -1;
}

}  // namespace General
