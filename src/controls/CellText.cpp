#include "controls/CellText.h"

#include "core/Cell.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace CellText {

QString flatten(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& ch : text)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t'))
            ch = QLatin1Char(' ');
    return Cell::withoutSeparators(std::move(text));
}

QString flattenKeepingReturns(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& ch : text)
        if (ch == QLatin1Char('\n') || ch == QLatin1Char('\t')) ch = QLatin1Char(' ');
    return Cell::withoutSeparators(std::move(text));
}

void keepSeparatorsOut(QPlainTextEdit* field) {
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field] {
        // A position of the plain text is the same position in the document.
        const QString text = field->toPlainText();
        if (!text.contains(Cell::kLineSep) && !text.contains(Cell::kSep)) return;
        QTextCursor cut(field->document());
        cut.joinPreviousEditBlock();
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (text.at(i) != Cell::kLineSep && text.at(i) != Cell::kSep) continue;
            cut.setPosition(int(i));
            cut.setPosition(int(i) + 1, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
        cut.endEditBlock();
    });
}

QString cutMessage() {
    return QStringLiteral("A cell keeps %1 characters: the pasted text was cut to fit.")
        .arg(kMaxLength);
}

}  // namespace CellText
