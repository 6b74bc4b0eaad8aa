#pragma once

#include <QString>
#include <QStringView>

// The text form of a program line: the instruction, optionally followed by the
// line separator (code 0) and a free comment. Only the instruction is ever
// executed, searched for labels or shown on the display. Comparisons ignore
// letter case, as everywhere in the calculator.
namespace ProgramLine {

// The instruction: the text before the first line separator.
QStringView instruction(const QString& line);

// True when text begins with LBL and a double quote (a global label). As the
// prefix holds no line separator, a whole line gives the same answer as its
// instruction. Inline and by hand: the label search tests every line in
// memory, for every instruction a running program executes.
inline bool isGlobalLabel(QStringView text) {
    if (text.size() < 4 || text[3] != u'"') return false;
    // No other letter folds to these three, so ASCII is the whole test.
    const auto is = [](QChar c, char16_t upper) {
        return (c.unicode() & ~char16_t(0x20)) == upper;
    };
    return is(text[0], u'L') && is(text[1], u'B') && is(text[2], u'L');
}

// The text after the first double quote up to the next one, or to the end
// when there is no second one; empty when text has no double quote.
QStringView quoted(QStringView text);

// Whether an instruction is a number line: its first character a digit, a
// sign followed by a digit or either decimal mark, or a decimal mark followed
// by a digit (".5", as a text or a file may write a half), and nothing in it
// but digits, the two decimal marks, the exponent's E, signs and blanks (1/X
// and 10^X begin with a digit too but are instructions).
bool isNumber(QStringView code);

// A number line whose number begins with its decimal mark, as number entry
// writes it: a 0 before the mark, and no plus sign (".5" is 0.5, "-,5" is
// -0,5, "+.5E3" is 0.5E3). Any other text as it stands.
QString withLeadingZero(const QString& code);

// n with at least two digits ("##00"): 00, 05, 99, 100, -05.
QString number(int n);

// A line as a reader keeps it: a script's source and a comment end their
// lines with CR inside the record, so each LF or CRLF of the text becomes
// one CR (an LF would end a record of the text export); cut to
// Bounds::kLine, which cut, when given, tells.
QString kept(QStringView text, bool* cut = nullptr);

// A line a calculator put on the clipboard whole, as a program keeps it:
// its instruction and its comment without the cell separator or a second
// line separator, which no line of a program holds, then kept().
QString copied(const QString& line, bool* cut = nullptr);

}  // namespace ProgramLine
