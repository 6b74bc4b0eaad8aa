/*
 * Filters what is printed by the printer flags, splits it into two columns and appends it to the
 * machine's tape as one row.
 */
#include "printer/model/PrintTape.h"

#include "core/Machine.h"
#include "core/ScreenText.h"

namespace General {

QString TapeCharacters(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        // The tape file puts a Tab between the columns and ends a row at the line feed, so either
        // one inside a column would split the row wrongly when read back.
        c = u == 128 || u == 130 || u == '\t' || u == '\n' ? QLatin1Char(' ')
                                                           : ScreenText::character(c);
    }
    return text;
}

void PrintTape(Machine& m, const QString& text, bool force) {
    if (!m.flag(Flags::Printer)) return;
    if (!m.flag(Flags::PrinterEnable) && !force) return;
    if (m.sim.bSound) m.sound().play(QStringLiteral("TypeReturn"));

    // Text after a second separator is dropped: A, B and C with separators between them print as A
    // and B.
    const qsizetype first = text.indexOf(QChar(0));
    QString left = first < 0 ? text : text.left(first);
    QString right;
    if (first >= 0) {
        const qsizetype second = text.indexOf(QChar(0), first + 1);
        right = second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
    }
    m.tape.append(TapeCharacters(std::move(left)), TapeCharacters(std::move(right)));
}

}  // namespace General
