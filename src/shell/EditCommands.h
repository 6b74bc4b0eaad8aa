#pragma once

class Machine;
struct WorkbenchSettings;

// The Edit menu's calculator commands, one entry per item, each returning
// whether it handled the command. Clear, Copy, Cut and Paste work on X, the
// ALPHA register and the display through the machine's clipboard. Copy takes
// what the display shows (a message, a prompt, the ALPHA register in ALPHA
// mode, else X; in PRGM mode the instruction of the line, without its
// number), without an entry cursor, and changes nothing: the entry, a prompt
// and the stack lift stay. Cut takes what it copied and nothing else: X as
// CLX does, the ALPHA register, the line being keyed or the current line in
// PRGM mode, a message or a prompt from the display (the stack lift then
// stays). In PRGM mode Clear and Paste work on the program line, never on X
// or ALPHA the program display hides: Paste keys each line of the text as
// the line its keys make (Calculator::PastedLines, Calculator::TypedLine),
// reading a number with the calculator's marks, which Copy writes a number
// line with (Calculator::TypingText); of several lines, those that went in
// as ALPHA text or not at all are named, and a line cut to what ALPHA holds
// is named alone too. Copy and Cut put the line whole beside that text
// (Clipboard::setProgramLines), and Paste takes lines put so back as they
// were, their comments included, also after the marks changed; so a line
// cut comes back the same. A line put so that cannot run as it is written
// (a row the program editor keeps to be corrected) is keyed as its text is,
// with its comment. Outside PRGM mode the lines of a text (LF, CRLF or CR
// ends one) go into X or ALPHA side by side, a blank between them, and are
// never read as one number; Copy writes the calculator's ∆ as "∆", which
// Paste reads back as its own. A
// number being keyed beyond the range ends refused before Copy, Cut or Paste
// act, as at any key, and they then do nothing more. While a program runs
// only Copy acts. Reset Calculator is the cold start with "MEMORY LOST" in
// the display (the workbench's font included). Their texts are spoken while
// speech is on. The focused edit controls serve these items first; About and
// Preferences open windows (EditWindows).
namespace EditCommands {

bool MEditClear(Machine& m);
bool MEditCopy(Machine& m);
bool MEditCut(Machine& m);
// True when the clipboard holds no text that the calculator can take (nothing
// happens then): ALPHA and X get only its characters (ValueInput::pastedText).
bool MEditPaste(Machine& m);
bool MEditReset(Machine& m, WorkbenchSettings& w);

}  // namespace EditCommands
