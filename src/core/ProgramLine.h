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
// instruction.
bool isGlobalLabel(QStringView text);

// The text after the first double quote up to the next one, or to the end
// when there is no second one; empty when text has no double quote.
QStringView quoted(QStringView text);

// n with at least two digits ("##00"): 00, 05, 99, 100, -05.
QString number(int n);

}  // namespace ProgramLine
