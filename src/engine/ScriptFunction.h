#pragma once

#include "basic/BasicError.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class BasicContext;
class Machine;

// Script lines: a program line whose code text holds "ROM RB:" followed by a
// function written in the BASIC dialect of basic/BasicProgram.h. The script sees
// the machine through four names that a fixed header declares and fills from
// the script's context properties, and that a fixed footer copies back:
//   SR  the stack, 5 values (0 LAST X, 1 X, 2 Y, 3 Z, 4 T)   <-> property SS
//   MR  the data registers, one value each                   <-> property MM
//   FL  the 56 flags, Booleans                               <-> property FF
//   AR  the ALPHA register, a text                           <-> property AA
// A number cell becomes a number and a text cell (or an empty one) a text;
// on the way back a text makes a text cell and anything else a number cell in
// register form. Every message names the line of the script as the user
// wrote it, in a run and in the editor's check alike: the header's lines are
// not counted.
namespace ScriptFunction {

// The line end of script sources (as stored in program lines).
inline constexpr QChar kLineEnd{u'\r'};

// The script of a code text: the text after the first "ROM RB:" (letter case
// ignored), up to a second one if there is one. Anything after a character 0
// is a line's comment and never part of it. Empty when the text holds no
// script; a code text with an empty script is no script line.
QString Body(const QString& codeText);
bool IsScriptLine(const QString& codeText);
// The same script read in place, from one look for the marker: nothing when
// the code text holds no "ROM RB:", an empty view when the marker waits for
// its script.
std::optional<QStringView> Script(QStringView codeText);
// Whether a code text holds "ROM RB:" (letter case ignored): a script row,
// its script maybe still to be written on the lines that follow.
bool HoldsMarker(QStringView codeText);

// The nine header lines, each followed by a line end, and the five footer
// lines with line ends between them and none after the last.
QString Header();
QString Footer();
// What a script line runs: header, script exactly as stored, footer. When the
// script does not end with a line end, the footer's first line (a comment)
// continues its last line.
QString CompileUnit(const QString& body);
// What the editor's syntax check compiles: header, the edited text, one line
// end, footer.
QString CheckUnit(const QString& editorText);

// The line of script (1 for its first) that a line of its compile unit, as
// the engine counts them, stands in. A line of the footer is the script's last
// line, and a line of the header its first.
int ScriptLine(QStringView script, int unitLine);

// Defines the properties SS, MM (arrays of Variant), FF (array of Boolean) and
// AA (String) on a script's context.
void DefineContext(BasicContext& context);

// Copies the registers, stack, flags and ALPHA register into the context.
void InputData(const Machine& m, BasicContext& context);
// Copies them back. Whatever the script did, the machine stays sound: the stack
// keeps 5 cells and the flags 56 (missing ones come back cleared, extra ones are
// dropped); at most 999 data registers; numbers follow the range of stored
// numbers (beyond +-9.999999999E99 they stop there, below 1E-99 they become 0);
// texts keep only the calculator's characters (no line or cell separator, no
// line feed, Tab or other control character it does not have) and the ALPHA
// register keeps its last 24 characters.
void OutData(Machine& m, const BasicContext& context);

// A text as it may be stored in a cell: ValueInput::cellText.
QString CleanText(QStringView text);

// The editor's syntax check of an edited script: every compile error, with the
// line of the edited text; none when the script compiles. Nothing runs and the
// machine is not touched.
QList<BasicError> SyntaxCheck(const QString& editorText);

}  // namespace ScriptFunction

namespace Calculator {

// The script-line step, for the program run (one call per tick that meets a
// script line) and for single step. codeText is the line's code text; a text
// that is no script line (see ScriptFunction::Body) does nothing and returns 0.
//
// In order: the machine state goes into the script (InputData); the script is
// compiled: a compile error sets errCode 13 and clears sim.bRun, so a running
// program ends at its next tick, which shows "ROM"; the script runs: each Print
// puts its text in the display as a text cell (DispReg) and redraws it, and a
// run-time error ends the script with the box "Error: Line=" + line + line end
// + message, without touching errCode; in every case the state comes back
// (OutData), also after an error. Outside a program run the box is a message.
// While a program runs it asks "Stop" (the default) or "Continue": Stop ends
// the run as R/S does (StopRun), and so does a box closed without a choice
// (Escape, the close box); Continue lets it go on with its next line.
//
// The script may spend sim.ScriptSteps steps and sim.ScriptMs milliseconds of
// the machine's clock; past either it stops with a run-time error ("Script
// stopped: ..."), reported as any other.
//
// Returns errCode as the step leaves it: 13 after a compile error, else what it
// was before. The caller reports it (single step) or leaves it to the run tick.
int ExqScript(Machine& m, const QString& codeText);

}  // namespace Calculator
