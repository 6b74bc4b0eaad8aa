/*
 * Turns a character code into the short text that stands for it, a name for the codes without a
 * visible form and the character itself for the others.
 */
#include "engine/KeyEquivalences.h"

namespace General {

QString KeyText(int code) {
    static const char* const kControl[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                             "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                             "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                             "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    if (code >= 0 && code < 32) return QString::fromLatin1(kControl[code]);
    if (code == 32) return QStringLiteral("SP");
    if (code == 127) return QStringLiteral("DEL");
    // Anything outside Unicode's 0..0x10FFFF gives a null string; fromUcs4 turns a code above
    // 0xFFFF into two QChars.
    if (code < 0 || code > 0x10FFFF) return QString();
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

}  // namespace General
