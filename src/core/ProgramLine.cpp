/*
 * Takes program lines apart, recognises number lines and normalises text bound for a listing. The
 * views that instruction and quoted return point into the caller's text, which must outlive them.
 * On the way in, copied strips separators and hands over to kept, which settles line ends before
 * it measures and cuts.
 */
#include "core/ProgramLine.h"

#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/NumberText.h"

namespace ProgramLine {

QStringView instruction(const QString& line) {
    const qsizetype end = line.indexOf(QChar(0));
    return end < 0 ? QStringView(line) : QStringView(line).left(end);
}

QStringView quoted(QStringView text) {
    const qsizetype first = text.indexOf(QLatin1Char('"'));
    if (first < 0) return {};
    const qsizetype second = text.indexOf(QLatin1Char('"'), first + 1);
    return second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
}

bool isNumber(QStringView code) {
    if (code.isEmpty()) return false;
    const auto digit = [](QChar ch) { return ch >= u'0' && ch <= u'9'; };
    const auto mark = [](QChar ch) { return ch == u'.' || ch == u','; };
    const QChar first = code[0];
    bool number = digit(first);
    // The size check guards code[1] and leaves a lone sign or mark out: "-.5" passes by its mark,
    // ".5" by its digit.
    if (!number && code.size() > 1) {
        const QChar second = code[1];
        if (first == u'+' || first == u'-')
            number = digit(second) || mark(second);
        else
            number = mark(first) && digit(second);
    }
    if (!number) return false;
    for (QChar ch : code) {
        if (!digit(ch) && !QStringView(u".,Ee+- ").contains(ch)) return false;
    }
    return true;
}

QString withLeadingZero(const QString& code) {
    const bool sign = code.startsWith(u'+') || code.startsWith(u'-');
    const qsizetype at = sign ? 1 : 0;
    // The bound is tested first, so an empty text or a lone sign returns before code[at] is read.
    if (at >= code.size() || (code[at] != u'.' && code[at] != u',') || !isNumber(code)) return code;
    const QString keyed = code.left(at) + QLatin1Char('0') + code.mid(at);
    return keyed.startsWith(u'+') ? keyed.mid(1) : keyed;
}

QString number(int n) {
    return NumberText::padded(n, 2);
}

namespace {

// Whether a line cut to what a program line keeps loses more than the
// separator of an empty comment.
bool losesText(QStringView line) {
    return line.size() > Bounds::kLine &&
           !(line.size() == Bounds::kLine + 1 && line.back() == QChar(0));
}

}  // namespace

QString kept(QStringView text, bool* cut) {
    if (cut) *cut = false;
    if (!text.contains(u'\n')) {
        if (cut) *cut = losesText(text);
        return Bounds::line(text);
    }
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n') {
            // A CRLF has its CR already.
            if (i == 0 || text[i - 1] != u'\r') line += u'\r';
        } else {
            line += text[i];
        }
    }
    // Measured after the conversion: each CRLF has shrunk by one unit, which can bring a text back
    // within the limit.
    if (cut) *cut = losesText(line);
    return Bounds::line(line);
}

QString copied(const QString& line, bool* cut) {
    const qsizetype at = line.indexOf(QChar(0));
    if (at < 0) return kept(Cell::withoutSeparators(line), cut);
    // Each half is stripped on its own and the first separator put back between them, or the
    // comment would run into the instruction.
    return kept(Cell::withoutSeparators(line.left(at)) + QChar(0) +
                    Cell::withoutSeparators(line.mid(at + 1)),
                cut);
}

}  // namespace ProgramLine
