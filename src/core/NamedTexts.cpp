/*
 * Builds the quoted lines of a message, cutting each text before its control characters are
 * replaced.
 */
#include "core/NamedTexts.h"

#include "core/Bounds.h"

namespace {

QString visible(QString text) {
    for (QChar& c : text) {
        // Code 10 becomes U+240A; 0x7F lies outside that run and needs its own case.
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7F)
            c = QChar(0x2421);
    }
    return text;
}

}  // namespace

void NamedTexts::add(const QString& where, QStringView text, const QString& after) {
    ++count_;
    QString shown = visible(Bounds::cut(text, kShown));
    // The pictures replace one character by one, so a shorter result can only come from the cut.
    if (shown.size() < text.size()) shown += QChar(0x2026);
    named_.append(where + QStringLiteral(": \"") + shown + QLatin1Char('"') + after);
}

QString NamedTexts::lines() const {
    return named_.join(QLatin1Char('\n'));
}

QString FaultyLinesText(const NamedTexts& lines) {
    if (lines.isEmpty()) return {};
    return QStringLiteral(
               "These program lines cannot run as they are written; they were kept "
               "as they stand:\n") +
           lines.lines();
}
