#pragma once

#include <QString>
#include <QStringView>

#include <optional>

class Machine;

// Values that come from outside the calculator (the clipboard, an imported
// text file) on their way into a register cell or the ALPHA register.
namespace ValueInput {

// How a number text was written: its radix mark, "." (flag 28 set) or ",",
// and whether its integer digits were grouped by threes with the other mark
// (flag 29), as the display and the text export write them in FIX and ENG.
struct Marks {
    bool point = true;
    bool grouping = true;
};

// The calculator's own marks, from flags 28 and 29.
Marks marksOf(const Machine& m);

// The number text holds as a whole (blanks around it aside), or none, read as
// it was written whatever the calculator's marks are now: where both "." and
// "," appear, the last is the radix and the other the grouping mark; a mark
// that appears more than once is the grouping mark; a blank, a no-break space
// or an apostrophe is a grouping mark, and a "." or "," beside it the radix; a
// single mark is the radix unless it could group: 1 to 3 digits before it,
// not all 0, exactly three after it and no exponent ("12,345"). Only there
// does `written` decide: the mark groups when it is not `written`'s radix,
// for it is then the grouping mark of that radix, whether the grouping was
// shown or not ("12,345" is 12345 with "." as the radix). Grouping marks stand only before the
// radix, one kind of them throughout, and group by threes after a first group of 1 to 3 digits
// ("16.12.2026" is no number). The typeset minus reads as "-". A text without grouping marks and
// with no radix but "." is read as it stands.
std::optional<double> number(QStringView text, Marks written);

// number() with the calculator's own marks deciding a mark that could group.
std::optional<double> number(const Machine& m, QStringView text);

// The range rule of stored numbers: beyond +-9.999999999E99 (infinity too) a
// number stops there, below 1E-99 it becomes 0, and NaN becomes 0.
double storable(double x);

// False for the control characters that the calculator's character set does
// not have (line feed, Tab, ESC, DEL, the line and cell separators 0 and
// 128, ...); the codes 12, 13 and 29 (µ, ∆ and ≠ on the display) and every
// character that is no control character are its own.
bool isCalculatorCharacter(QChar c);

// text with only the calculator's characters: a control character it does not
// have would split a cell, an assignment entry or a record of the text export,
// and the display has no glyph for it. At most maxLength units of it are kept,
// never half of a character of two units, so a long text costs only what
// stays.
QString cellText(QStringView text, qsizetype maxLength = -1);

// The calculator's ∆ (code 13, a CR elsewhere) and how a text outside it
// writes it: "∆", as the display shows it and Copy writes it, for a CR
// there ends a line.
inline constexpr QChar kDelta(13);
QChar deltaText();

// A text pasted into one cell (X, the ALPHA register, an ALPHA line being
// keyed): its lines side by side, a blank where a line ended (LF, CRLF or
// CR), and a blank for a Tab, so that the words of two lines or two cells
// never run together; the line ends and Tabs at its ends go, "∆" is the
// calculator's own (deltaText), then cellText. Several is true when a line
// end or a Tab stood between its characters: such a text is no number, even
// where the blank would read as a grouping mark ("1\n234").
struct PastedText {
    QString text;
    bool several = false;
};
PastedText pastedText(QStringView text);

}  // namespace ValueInput
