/*
 * Maps four character codes to Unicode symbols one for one, so a text keeps its length and other
 * characters pass through unchanged.
 */
#include "core/ScreenText.h"

namespace ScreenText {

QChar character(QChar c) {
    switch (c.unicode()) {
        case 12:
            return QChar(0x00B5);
        case 13:
            return QChar(0x2206);
        case 29:
            return QChar(0x2260);
        case 126:
            return QChar(0x2211);
        default:
            return c;
    }
}

QString substituted(QString text) {
    for (QChar& c : text)
        c = character(c);
    return text;
}

}  // namespace ScreenText
