#pragma once

#include <QString>

class Machine;

// Program control, tests and flags, key assignment, sounds and power off, as
// the dispatch calls them: execute false is the key-press preview, true the
// performance (in PRGM mode the recording of the line, for the programmable
// ones). Each returns 0 or an error code.
namespace BuildFns {

// Labels and branches.
int LBL(Machine& m, bool execute);
int GTO(Machine& m, bool execute);
// Completes "GTO." with a line number, a label, or ". " (pack and go to the
// top of program memory). Never recorded.
int GTOL(Machine& m);
int STOP(Machine& m, bool execute);

// The program line LBL records for a name: "LBL " and the name for a local
// label (two digits, or one of the local letters), "LBL" and the name in
// double quotes for any other.
QString labelLine(const QString& name);
// The label an instruction names (LBL "HYP", GTO 05): the text between its
// first two double quotes, or its second word when it has no double quote.
QString labelName(const QString& instruction);
// A program line typed as text (the program editor's code cell, a pasted
// listing) as the calculator would have recorded it: LBL followed by a blank
// or a double quote and a name becomes the label line of that name, so that
// LBL "HYP" and LBL HYP are the global label HYP and LBL 05 stays local. Any
// other line, LBL without a name and LBL with more than one name after it
// (LBL"New"LBL"HYP2", LBL A B), stays as typed.
QString typedLine(const QString& line);

// Return through the program's return link, or end the run.
int RTN(Machine& m, bool execute);
int ENDPRG(Machine& m, bool execute);

// Program memory as a whole; never recorded.
int DEL(Machine& m, bool execute);
int CLP(Machine& m, bool execute);
int COPY(Machine& m, bool execute);

// The ten tests "X=0?" .. "X>Y?" and the flag operations "SF" .. "FC?C", by
// mnemonic.
int TEST(Machine& m, bool execute, const QString& test);
int FFLAG(Machine& m, bool execute, const QString& op);

// Key assignment; keyIndex is the face key index that completed the prompt.
int ASN(Machine& m, bool execute, int keyIndex);

int BEEPSOUND(Machine& m, bool execute);
int TONESOUND(Machine& m, bool execute);
int COFF(Machine& m, bool execute);

}  // namespace BuildFns
