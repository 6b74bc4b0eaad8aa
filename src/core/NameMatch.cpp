#include "core/NameMatch.h"

namespace NameMatch {

QChar sign(QChar c) {
    switch (c.unicode()) {
        case 12:
        case 0x00B5:
        case 0x03BC:  // the Greek small mu, which µ folds to
            return QChar(0x00B5);
        case 13:
        case 0x2206:
            return QChar(0x2206);
        case 29:
        case 0x2260:
            return QChar(0x2260);
        case 126:
        case 0x2211:
        case 0x03A3:
        case 0x03C3:  // the Greek small sigma, Σ in lower case
            return QChar(0x2211);
        default:
            return c;
    }
}

bool holdsSign(QStringView name) {
    for (const QChar c : name) {
        if (sign(c) != c) return true;
        switch (c.unicode()) {
            case 0x00B5:
            case 0x039C:
            case 0x2206:
            case 0x2260:
            case 0x2211:
                return true;
            default:
                break;
        }
    }
    return false;
}

bool same(QStringView a, QStringView b) {
    if (a.size() != b.size()) return false;
    if (a.compare(b, Qt::CaseInsensitive) == 0) return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QChar x = sign(a[i]);
        const QChar y = sign(b[i]);
        if (x != y && x.toCaseFolded() != y.toCaseFolded()) return false;
    }
    return true;
}

QString spelled(QStringView name) {
    QString text(name.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = sign(name[i]);
        // µ has an upper case (the Greek capital mu); the signs are kept.
        text[i] = c == name[i] && c.unicode() != 0x00B5 ? c.toUpper() : c;
    }
    return text;
}

}  // namespace NameMatch
