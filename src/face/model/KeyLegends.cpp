/*
 * Holds the texts printed on and above the keys and compares them with function names. onKey and
 * shifted look a text up by key index, and spoken rewrites it with superscripts. namesOtherwise
 * and functionOf both compare through plain, which reduces different spellings to one form;
 * functionOf searches a table built from the legends on its first call.
 */
#include "face/model/KeyLegends.h"

#include "core/KeyTable.h"

#include <QHash>

#include <array>

namespace KeyLegends {

namespace {

// By key index: keys 0..32, ENTER, then the top row and SHIFT.
const std::array<const char*, KeyTable::kCount> kOnKey = {
    "Σ+",  "1/x", "√x",  "LOG",     "LN",  "x≷y",  "R↓",   "SIN",   "COS",  "TAN",
    "XEQ", "STO", "RCL", "SST",     "CHS", "EEX",  "←",    "−",     "7",    "8",
    "9",   "+",   "4",   "5",       "6",   "×",    "1",    "2",     "3",    "÷",
    "0",   "•",   "R/S", "ENTER ↑", "ON",  "USER", "PRGM", "ALPHA", "SHIFT"};

// Same index order as kOnKey, so the last entry, 33, belongs to ENTER. A text inserted or dropped
// would shift the labels of the keys after it.
const std::array<const char*, KeyTable::kAssignable> kShifted = {
    "Σ−",  "y^x",  "x^2", "10^x", "e^x", "CLΣ",  "%",  "SIN^−1", "COS^−1", "TAN^−1", "ASN",  "LBL",
    "GTO", "BST",  "ISG", "RTN",  "CLx", "x=y?", "SF", "CF",     "FS?",    "x≤y?",   "BEEP", "P→R",
    "R→P", "x>y?", "FIX", "SCI",  "ENG", "x=0?", "π",  "LASTx",  "VIEW",   "CATALOG"};

QChar raised(QChar c) {
    switch (c.unicode()) {
        case '0':
            return QChar(0x2070);
        case '1':
            return QChar(0x00B9);
        case '2':
            return QChar(0x00B2);
        case '3':
            return QChar(0x00B3);
        case 'x':
            return QChar(0x02E3);
        case 0x2212:  // −
            return QChar(0x207B);
        default:
            return c;
    }
}

// The spelling a legend and a mnemonic may differ by: case, the signs the
// face prints for the ASCII ones, the raising mark or the raised characters.
QString plain(const QString& text) {
    QString s;
    for (QChar c : text) {
        // Undoes raised by asking it about each character it can raise, so a new case there needs
        // its character in this list too. This runs before the upper-casing and the sign
        // replacements, which then see ordinary characters: both "SIN⁻¹" and "SIN^−1" end as
        // "SIN-1".
        for (QChar r :
             {QChar(u'0'), QChar(u'1'), QChar(u'2'), QChar(u'3'), QChar(u'x'), QChar(0x2212)})
            if (c != r && raised(r) == c) c = r;
        s += c;
    }
    s = s.toUpper();
    s.replace(QChar(0x2212), QLatin1Char('-'));
    s.replace(QChar(0x00D7), QLatin1Char('*'));
    s.replace(QChar(0x00F7), QLatin1Char('/'));
    s.replace(QChar(0x2022), QLatin1Char('.'));
    s.replace(QChar(0x03A3), QChar(0x2211));  // Σ as the calculator's ∑
    s.remove(QLatin1Char('^'));
    return s;
}

}  // namespace

QString onKey(int index) {
    if (index < 0 || index >= KeyTable::kCount) return {};
    return QString::fromUtf8(kOnKey[size_t(index)]);
}

QString shifted(int index) {
    if (index < 0 || index >= KeyTable::kAssignable) return {};
    return QString::fromUtf8(kShifted[size_t(index)]);
}

QString spoken(const QString& legend) {
    QString s;
    bool up = false;
    for (QChar c : legend) {
        if (c == QLatin1Char('^')) {
            up = true;
            continue;
        }
        // A blank ends the raised part: "x^2 y" becomes "x² y". The mark itself is dropped, and a
        // character without a superscript form passes unchanged.
        if (c == QLatin1Char(' ')) up = false;
        if (c == QChar(0x2022)) c = QLatin1Char('.');
        s += up ? raised(c) : c;
    }
    return s;
}

bool namesOtherwise(const QString& legend, const QString& function) {
    return plain(legend) != plain(function);
}

QString functionOf(QStringView text) {
    // Blanks go as well here, so "ENTER↑" finds the legend "ENTER ↑".
    const auto read = [](const QString& legend) { return plain(legend).remove(QLatin1Char(' ')); };
    // Every instruction a load or a paste cannot type asks, once per line:
    // the legends are read once, the first key that prints a text keeping it.
    static const QHash<QString, QString> kFunctions = [&read] {
        QHash<QString, QString> functions;
        for (int index = 0; index < KeyTable::kCount; ++index) {
            const KeyTable::Key& key = KeyTable::key(index);
            // The key's own legend is entered before its gold label, and lower indices before
            // higher ones; this order decides which key keeps a reading that occurs twice.
            for (const bool gold : {false, true}) {
                const QString legend = gold ? shifted(index) : onKey(index);
                const QString readLegend = read(legend);
                if (legend.isEmpty() || functions.contains(readLegend)) continue;
                const QString& function = gold ? key.FF : key.FK;
                // A marked text is entered with an empty function rather than left out, so its
                // reading stays taken and a later key with the same reading cannot supply one.
                functions.insert(readLegend,
                                 function.contains(QLatin1Char('@')) ? QString() : function);
            }
        }
        return functions;
    }();
    const QString wanted = read(text.toString());
    if (wanted.isEmpty()) return {};
    // An unknown text also gives an empty string, so callers cannot tell it from a key that has no
    // function.
    return kFunctions.value(wanted);
}

}  // namespace KeyLegends
