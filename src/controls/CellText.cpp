#include "controls/CellText.h"

namespace CellText {

QString flatten(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& ch : text)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t'))
            ch = QLatin1Char(' ');
    text.remove(QChar(0));
    text.remove(QChar(0x80));
    return text;
}

QString cutMessage() {
    return QStringLiteral("A cell keeps %1 characters: the pasted text was cut to fit.")
        .arg(kMaxLength);
}

}  // namespace CellText
