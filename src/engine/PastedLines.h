#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class Machine;

// A text pasted into a program, as the program lines it stands for: PRGM
// mode's Paste and the program editor's code list read it alike, one program
// line per line of the text. LF, CRLF and CR each end a line, but for the
// line breaks of a script row's own script:
// - a lone CR in a row that holds "ROM RB:" is its script's line break, as
//   the program keeps it and Copy writes it;
// - the lines that follow a script row are lines of its script (a text
//   editor may have written a copied script row with LF for CR) up to the
//   first that begins a program line of its own: a number, an ALPHA text
//   line, another script row, a function of the calculator alone or as its
//   keys record it ("X^2", "END", "PACK"), or the word of a function whose
//   prompt waits for an operand, whatever follows it ("STO", "STO 05",
//   "STO 100", which is then refused as typed). No statement of a script
//   is one ("x = 1", "End If", "Next", "SF = 1").
// Blank lines go, but for those between two lines of a script.
namespace Calculator {

struct PastedLine {
    QString text;    // as the text has it, a script's lines joined by CR
    int number = 0;  // the line of the text it begins on, from 1
};

std::vector<PastedLine> PastedLines(const Machine& m, QStringView text);

}  // namespace Calculator
