#pragma once

#include <QString>

class Machine;

// The display side of the engine: which text the one-line display shows, and
// the redraw requests the engine sends to the face.
namespace Calculator {

// The text the display shows for the current state, the first rule that
// applies winning: a text cell in DispReg (its payload), a message while flag
// 51 is set (DispReg as it stands), the program line in PRGM mode, the number
// being keyed in, the ALPHA register in ALPHA mode (with the entry cursor),
// else X. Pure: the program-line view reads the pointer as Display clamps it.
QString DisplayText(const Machine& m);

// How many pixels the line of DisplayText reaches past the display's right
// edge at the current scale (0 or less when it fits), from the face's
// geometry: a machine without a face scrolls as one with a face does.
int DisplayOverhang(const Machine& m);

// Where the display-wide window of the line begins, in pixels from its left
// end: the scroll's view while a message scrolls (or waits to), else the
// line's right end (0 when it fits). The face shows this window.
int DisplayOffset(const Machine& m);

// "00 REG " and the free program lines with at least two digits: the program
// view when the pointer stands before the first line.
QString ProgramTopText(const Machine& m);

// Redraws the display and annunciators. In PRGM mode a pointer beyond the last
// line of its program is first pulled back onto that line; a scroll whose
// line is no longer shown ends. While the machine is on it then starts the
// scroll of a new message wider than the display (never of a number, an ALPHA
// text or an operand being typed: that shows its right end; the program line
// in PRGM mode and the ALPHA register ALPHA mode shows scroll, but give way to
// the next key), records DispReg as the shown one and marks the display and
// the whole calculator state changed: the end of a key, a function or a
// command, whatever it wrote.
void Display(Machine& m);

// Rebuilds the key and label pictures for the keyboard state.
void DrawState(Machine& m);

}  // namespace Calculator
