#pragma once

#include <QString>

class Machine;
class ProgramClass;
class Timer;

// Program run: the run timer's tick and the engine functions that start,
// stop, pause and call programs (the built-in protocol).
namespace Calculator {

int RUNSTOP(Machine& m, bool execute);
int PSE(Machine& m, bool execute);
// Also the dispatch's answer to any name that no routine has: it reads the
// instruction from Sequence.
int XEQ(Machine& m, bool execute);
// The run timer's action: executes one program line.
void TRun_Action(Machine& m);

// The kinds of program line, decided on the code text in this order. The
// look for the script marker that tells a script line also tells, through
// holdsMarker, an instruction line that holds "ROM RB:" with no script after
// it yet (an editor's script row still to be written).
enum class LineKind { Alpha, Number, Script, Instruction };
LineKind KindOfLine(const QString& code, bool* holdsMarker = nullptr);

// The line step: one program line's code text (the instruction, without its
// comment) turned into calculator work. An ALPHA line fills ALPHA, a number
// line enters X (EnterNumberLine), a script line runs its script, and any
// other line is dispatched by its function word; an error of a number line or
// a dispatched one is shown (which ends the run unless flag 25 is set). When
// the line sets flag 31 the pointer passes over the next line.
void ExqLine(Machine& m, const QString& code);

// The face key index a dispatched line hands its function, as the key whose
// release completed it would: ASN's line names its key by its code after the
// name (ASN"COS" 72, -72 for the shifted half), and assigns that key; -1
// when the code is no key's. Any other line hands 0.
int LineKeyIndex(const QString& code);

// The number line step: the line's text enters X as stored (a leading mark
// with the 0 the keys put before it: ".5" as 0.5), after a stack
// lift when lift is enabled, and enables the lift. It is range-tested as a
// keyed number is when its entry closes: beyond 9.999999999E99 the answer is
// OUT OF RANGE and nothing moves, unless flag 24 is set (X then gets that
// magnitude with the line's sign); below 1E-99 X gets 0. A line that is no
// number the calculator records (IsKeyedNumberLine: 1 234,5, 1.2.3, 5-, 1E)
// is NONEXISTENT, as any line that no routine answers, and nothing moves.
int EnterNumberLine(Machine& m, const QString& code);

// The program the pointer (module, program) designates, or null when either
// index names nothing.
ProgramClass* PointedProgram(Machine& m);

// The running indicator: twelve positions, character 127 at position counter
// (0..11), blanks elsewhere.
QString RunIndicator(int counter);

// Starts the run timer for the program at the pointer: repeating every 10 ms.
// A timer already ticking keeps its rhythm, so a second start never doubles
// the chain. Every run starts here, and starts with no skip pending: flag 31
// left by a test keyed before it answered the keyboard, not a line of the run.
void StartRun(Machine& m);

// Stops a running program as the R/S key does: the run ends at its next tick,
// which shows X, and the tape notes the stop.
void StopRun(Machine& m);

// Holds a running program for ms on the single-shot timer (TPause or
// TPacking): the run timer goes off and the event loop stays free; the timer's
// action then calls ResumeRun. Without a run only the timer is armed.
void PauseRun(Machine& m, Timer& timer, int ms);
// Lets a paused program go on: when it still runs, its run timer is off and
// no pause timer still holds it.
void ResumeRun(Machine& m);
// The action of TPause: the end of the PSE second.
void TPause_Action(Machine& m);

}  // namespace Calculator
