/*
 * Text bound for a record line is cleaned here either before or after it lands in a field. The
 * flatten functions return a cleaned string, while the keep functions connect a handler that
 * repairs a field's document after each change. A repair changes the text and so sends textChanged
 * again; the nested call finds nothing left to remove and returns.
 */
#include "controls/CellText.h"

#include "core/Cell.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace CellText {

QString flatten(QString text) {
    // CRLF goes first, so that it gives one space and not two.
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
        // Going backwards keeps the positions still to be visited valid, since text is a snapshot
        // from before the removals.
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (text.at(i) != Cell::kLineSep && text.at(i) != Cell::kSep) continue;
            cut.setPosition(int(i));
            cut.setPosition(int(i) + 1, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
        cut.endEditBlock();
    });
}

void keepWithin(QPlainTextEdit* field, std::function<int()> room,
                std::function<void(bool several)> cut) {
    QObject::connect(field, &QPlainTextEdit::textChanged, field,
                     [field, room = std::move(room), cut = std::move(cut)] {
                         const QString text = field->toPlainText();
                         // A negative room counts as none.
                         const qsizetype excess = text.size() - std::max(room(), 0);
                         if (excess <= 0) return;
                         qsizetype end = field->textCursor().position();
                         // With fewer characters before the caret than must go, the cut comes off
                         // the end of the text. Otherwise it ends at the caret: room 10, size 13
                         // and caret 8 remove positions 5 to 7.
                         if (end < excess || end > text.size()) end = text.size();
                         qsizetype start = end - excess;
                         // Starting on a low surrogate would leave its high half behind, so the
                         // whole pair goes and the text ends one under room.
                         if (start > 0 && text.at(start).isLowSurrogate()) --start;
                         QTextCursor gone(field->document());
                         gone.joinPreviousEditBlock();
                         gone.setPosition(int(start));
                         gone.setPosition(int(end), QTextCursor::KeepAnchor);
                         gone.removeSelectedText();
                         gone.endEditBlock();
                         // A surrogate pair is one character to the user, so losing just that is
                         // not reported as several.
                         const qsizetype one = text.at(start).isHighSurrogate() ? 2 : 1;
                         if (cut) cut(end - start > one);
                     });
}

QString cutMessage(int length, QStringView what) {
    return what.toString() +
           QStringLiteral(" keeps %1 characters: the pasted text was cut to fit.").arg(length);
}

}  // namespace CellText
