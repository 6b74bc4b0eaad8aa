/*
 * Builds numbers and ALPHA texts key by key and closes them into X or a program line. While an
 * entry is open, bNedit or bAedit is set in the simulator state and decides whether a key starts a
 * text or edits one; numbers and program lines grow in Sequence, run-mode ALPHA text in AlphaReg.
 * Closing splits on lineOpen and numberOpen, and the range test comes before anything is stored.
 * closedNumber works out a number's outcome without touching the machine, so the real close and
 * the copy made for a save agree.
 */
#include "engine/Entry.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/StackOps.h"
#include "engine/Dispatch.h"
#include "engine/Errors.h"
#include "engine/Run.h"
#include "engine/Speak.h"
#include "printer/model/PrintTape.h"

#include <QLocale>

#include <optional>

namespace Calculator {

namespace {

// Characters in one ALPHA entry, not counting the opening quote of a program line or the cursor.
constexpr int kAlphaLength = 24;

// The longest entry text: sign and ten digits, one more with the decimal
// separator, two more with the exponent.
int lengthLimit(const QString& text, QChar decimal) {
    // With a decimal separator and an exponent the limit is 14, which +1234.5678E+07 fills
    // exactly: sign, eight digits, separator and four exponent characters.
    return 11 + (text.contains(decimal) ? 1 : 0) + (text.contains(QLatin1Char('E')) ? 2 : 0);
}

// Shows the entry: in PRGM mode as the line being keyed, else through X.
void showEntry(Machine& m, const QString& text) {
    if (m.flag(Flags::Program)) {
        // Sequence carries its sign in front at all times, but a program line shows only a minus:
        // +12.5 appears as 12.5, -12.5 as it is.
        ProgramEditing::PrgLineDsp(m, text.startsWith(QLatin1Char('-')) ? text : text.mid(1),
                                   false);
    } else {
        m.calc.Stack[VarsCalculator::X] = QStringLiteral("r") + Cell::kSep + text;
        m.calc.DispReg.clear();
    }
}

int startNumber(Machine& m, const QString& key, QChar decimal) {
    // bLift must be read before it is set again at the end: it tells whether the previous X is
    // pushed up or overwritten by this number.
    VarsCalculator& c = m.calc;
    // Keying a program line leaves the stack alone.
    if (c.bLift && !m.flag(Flags::Program)) General::StackLift(m);
    QString text;
    QString spoken;
    if (key == QLatin1String(".")) {
        // A leading zero keeps the text readable as a number from the first key, and the sign in
        // front gives a later change of sign a character to flip.
        text = QStringLiteral("+0") + decimal;
        spoken = QStringLiteral("decimal point");
    } else if (key == QLatin1String("E")) {
        // An exponent key with no mantissa before it supplies the mantissa 1, so E then 5 gives
        // +1E+5.
        text = QStringLiteral("+1E+");
        m.setFlag(Flags::ExponentEntry, true);
        spoken = QStringLiteral("Exponent");
    } else {
        text = QLatin1Char('+') + key;
        spoken = key;
    }
    Speak(m, spoken, true);
    c.Sequence = text;
    if (m.flag(Flags::Program)) {
        ProgramEditing::PrgLineDsp(m, text.mid(1), false);
    } else {
        m.setFlag(Flags::NumberEntered, true);
        c.DispReg.clear();
        c.Stack[VarsCalculator::X] = QStringLiteral("r") + Cell::kSep + text;
    }
    m.sim.bNedit = true;
    c.bLift = true;
    return 0;
}

// Works on a copy of Sequence and writes it back at the end. A key that does not fit the entry
// returns early, before anything is spoken or changed.
int editNumber(Machine& m, const QString& key, QChar decimal) {
    VarsCalculator& c = m.calc;
    QString text = c.Sequence;
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    QString spoken;
    if (key == QLatin1String("D")) {
        spoken = QStringLiteral("delete");
        text.chop(1);
        // Only the sign is left, so the whole number has been deleted. In run mode CLX takes over
        // and the rest of this method is skipped; in PRGM mode the emptied text runs on to the
        // common end.
        if (text.size() < 2) {
            if (!m.flag(Flags::Program)) return PreviewBuiltin(m, QStringLiteral("CLX"));
            // The line being keyed is dropped.
            c.DispReg.clear();
            text.clear();
            m.sim.bNedit = false;
            m.sim.bAedit = false;
            m.setFlag(Flags::ExponentEntry, false);
        }
        // The exponent goes with its last digit, and with the EEX that opened it.
        if (text.endsWith(QLatin1String("E+")) || text.endsWith(QLatin1Char('E'))) {
            // Deleting from +12E+5 leaves +12E+, cut here to +12. Deleting from +1E+ leaves +1E,
            // cut to +1. Clearing the flag makes the next digit and change of sign act on the
            // mantissa again.
            text.truncate(text.indexOf(QLatin1Char('E')));
            m.setFlag(Flags::ExponentEntry, false);
        }
        // A negative exponent loses its minus along with its last digit: +12E-5 becomes +12E+,
        // still in exponent entry, and one more delete removes the exponent.
        if (text.endsWith(QLatin1String("E-")))
            text = text.left(text.size() - 1) + QLatin1Char('+');
    } else if (key == QLatin1String("C")) {
        spoken = QStringLiteral("Change sign");
        auto flip = [](const QString& part) {
            return (part.startsWith(QLatin1Char('-')) ? QStringLiteral("+") : QStringLiteral("-")) +
                   part.mid(1);
        };
        // In exponent entry the sign after the E flips, so +12E+5 becomes +12E-5; otherwise the
        // leading sign does. Each flip replaces one character, so the length stays the same.
        if (m.flag(Flags::ExponentEntry) && e >= 0)
            text = text.left(e + 1) + flip(text.mid(e + 1));
        else
            text = flip(text);
    } else if (key == QLatin1String("E")) {
        // The count includes the sign, so an exponent can follow at most eight digits: +1234.5678
        // counts 9 and is accepted, a ninth digit makes it 10 and the key is ignored.
        const qsizetype mantissa = text.size() - text.count(decimal);
        if (e >= 0 || m.flag(Flags::ExponentEntry) || mantissa > 9) return 0;
        spoken = QStringLiteral("exponent");
        m.setFlag(Flags::ExponentEntry, true);
        text += QStringLiteral("E+");
    } else if (key == QLatin1String(".")) {
        if (m.flag(Flags::ExponentEntry) || e >= 0 || text.contains(decimal)) return 0;
        spoken = QStringLiteral("point");
        text += decimal;
    } else {
        // The display has room for two exponent digits.
        if (e >= 0 && text.size() - e - 2 >= 2) return 0;
        spoken = key;
        text += key;
    }
    // Cuts off a digit beyond the tenth: +12345678901 has 12 characters and goes back to 11.
    text.truncate(lengthLimit(text, decimal));
    Speak(m, spoken, true);
    c.Sequence = text;
    showEntry(m, text);
    c.bLift = true;
    return 0;
}

// A keyed number beyond the range: X is left as a deleted entry leaves it,
// and the exponent and SHIFT of the refused key are gone with it.
int refuseNumber(Machine& m, int result) {
    // This is the same 0 cell that closedNumber reports for a refusal; keep the two alike, or a
    // saved state will differ from the running one.
    m.calc.Stack[VarsCalculator::X] = Cell::number(0.0);
    m.calc.bLift = false;
    m.setFlag(Flags::ExponentEntry, false);
    m.setFlag(Flags::Shift, false);
    return result;
}

bool isEntryKey(const QString& key) {
    // The length test also keeps at(0) away from an empty key.
    if (key.size() != 1) return false;
    const QChar k = key.at(0);
    return k.isDigit() || QStringLiteral(".ECD").contains(k);
}

}  // namespace

QChar LocaleDecimal() {
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

int KeyPad(Machine& m, const QString& key) {
    m.calc.DownAction = true;
    if (!isEntryKey(key)) return 0;
    const QChar decimal = LocaleDecimal();
    // With a number open, each entry key edits it. Below this line D and C therefore act on a
    // finished X or a recorded line, and the other keys begin a new number.
    if (m.sim.bNedit) return editNumber(m, key, decimal);

    if (key == QLatin1String("D")) {
        if (m.flag(Flags::Program)) {
            ProgramEditing::RemoveLine(m, 1);
            return 0;
        }
        // A message or a function name is cleared, a number is zeroed.
        const bool textShown = m.calc.DispReg.startsWith(QLatin1Char('t'));
        return PreviewBuiltin(m, textShown ? QStringLiteral("CLD") : QStringLiteral("CLX"));
    }
    if (key == QLatin1String("C")) return PreviewBuiltin(m, QStringLiteral("CHS"));
    return startNumber(m, key, decimal);
}

int KeyAlpha(Machine& m, const QString& key) {
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    c.DownAction = true;
    c.bLift = true;
    // Ends number editing by its flag alone; nothing is range tested or stored here.
    s.bNedit = false;
    m.setFlag(Flags::Shift, false);
    const bool erase = key == QLatin1String("D");
    const int code = erase ? 0 : key.toInt();
    Speak(m, erase ? QStringLiteral("delete") : SpeechName(code), true);
    const bool program = m.flag(Flags::Program);
    const QChar ch(code);

    // The first key of an entry replaces what was there: AlphaReg becomes the single character, or
    // Sequence a quote and that character. Erasing with no entry open clears the whole register or
    // removes a program line instead.
    if (!s.bAedit) {
        if (erase) {
            if (!program) return PreviewBuiltin(m, QStringLiteral("CLA"));
            ProgramEditing::RemoveLine(m, 1);
            return 0;
        }
        if (program) {
            c.Sequence = QLatin1Char('"') + ch;
            ProgramEditing::PrgLineDsp(m, c.Sequence + QLatin1Char('_'), false);
        } else {
            c.AlphaReg = ch;
            c.DispReg.clear();
            m.setFlag(Flags::AlphaEntered, true);
        }
        s.bAedit = true;
        return 0;
    }

    // The program text is edited without its leading quote, which is put back when Sequence is
    // written below.
    QString text = program ? ProgramLine::quoted(c.Sequence).toString() : c.AlphaReg;
    QString cursor = QStringLiteral("_");
    if (erase) {
        text.chop(1);
        // Erasing the last character drops the line and ends the entry in PRGM mode. In run mode
        // bAedit stays set and a bare cursor is shown, so the next character is appended to the
        // empty register.
        if (text.isEmpty()) {
            if (program) {
                c.DispReg.clear();
                c.Sequence.clear();
                s.bAedit = false;
            } else {
                c.AlphaReg.clear();
                c.DispReg = Cell::text(QStringLiteral("_"));
            }
            return 0;
        }
    } else if (text.size() < kAlphaLength) {
        text += ch;
    } else {
        // The text is full: the character is ignored, and the program line is shown without a
        // cursor. Erasing one character brings the cursor back.
        cursor.clear();
    }
    if (program) {
        c.Sequence = QLatin1Char('"') + text;
        ProgramEditing::PrgLineDsp(m, c.Sequence + cursor, false);
    } else {
        c.AlphaReg = text;
        c.DispReg.clear();
    }
    return 0;
}

namespace {

bool lineOpen(const Machine& m) {
    // An operand prompt holds no line yet: the reset cancels it.
    return m.flag(Flags::Program) && !m.flag(Flags::Prompt) && (m.sim.bNedit || m.sim.bAedit);
}

// Leaves DispReg alone, so a caller that wants the keyed line off the display clears it itself.
void endLine(Machine& m) {
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    m.setFlag(Flags::ExponentEntry, false);
    m.calc.Sequence.clear();
}

// A number being keyed in run mode (X holds its text).
bool numberOpen(const Machine& m) {
    return m.sim.bNedit && !m.flag(Flags::Program) && !m.flag(Flags::Prompt);
}

// What closing the number being keyed leaves in X: the range test's answer,
// and X's new cell (none: X stays as it is). Nothing changes.
struct ClosedNumber {
    // Not 0 means refused, and x then holds the 0 cell, so a caller that only needs the resulting
    // X can ignore the answer.
    int answer = 0;
    std::optional<QString> x;
};

ClosedNumber closedNumber(const Machine& m, EntryEnd how) {
    const VarsCalculator& c = m.calc;
    // Anything but a function key leaves X as keyed; a command may have put a
    // value of its own there already (Clear), which is not the entry's.
    if (how == EntryEnd::Other &&
        c.Stack[VarsCalculator::X] != QStringLiteral("r") + Cell::kSep + c.Sequence)
        return {};
    // The range test may change x through its reference; keyed keeps the original so that a clamp
    // can be noticed. For +12.5, a function key yields a number cell of 12.5, while any other end
    // yields nothing and X keeps its keyed text.
    const double keyed = NumberText::read(c.Sequence);
    double x = keyed;
    // Refused, X is left as a deleted entry leaves it.
    if (const int result = General::RangeTest(m, x)) return {result, Cell::number(0.0)};
    // Clamped, or below the range: X holds what the test made of it.
    if (how == EntryEnd::Function || x != keyed) return {0, Cell::number(x)};
    return {};
}

int closeNumber(Machine& m, EntryEnd how) {
    // Cleared before the outcome is known, so the entry is over whether the number is accepted or
    // refused.
    m.sim.bNedit = false;
    const ClosedNumber closed = closedNumber(m, how);
    if (closed.answer != 0) return refuseNumber(m, closed.answer);
    if (!closed.x) return 0;
    QString& cell = m.calc.Stack[VarsCalculator::X];
    cell = *closed.x;
    if (how == EntryEnd::Function)
        General::PrintTape(m, QChar(0) + QStringLiteral("X=") + General::NumBuild(m, cell, false),
                           false);
    return 0;
}

}  // namespace

QString OpenLine(const Machine& m) {
    const QString& line = m.calc.Sequence;
    return m.sim.bNedit && line.startsWith(QLatin1Char('+')) ? line.mid(1) : line;
}

int CloseEntry(Machine& m, EntryEnd how) {
    if (lineOpen(m)) {
        QString line = OpenLine(m);
        // Must run before the insertion because it may rewrite the line, to 0 or to the clamped
        // value. endLine follows in both cases, which is what discards a refused line.
        const int result = RangeTestLine(m, line);
        if (result == 0) ProgramEditing::InsertLine(m, line);
        endLine(m);
        return result;
    }
    return numberOpen(m) ? closeNumber(m, how) : 0;
}

VarsCalculator ClosedEntryState(const Machine& m) {
    VarsCalculator c = m.calc;
    if (lineOpen(m)) {
        QString line = OpenLine(m);
        if (RangeTestLine(m, line) != 0) return c;
        // The line goes into copies of the memory and of the program it
        // joins: the running calculator's stay as they are.
        auto memory = std::make_shared<ModuleClass>(m.calc.userMemory());
        if (c.currPrg >= 0 && c.currPrg <= memory->lastPrg()) {
            ProgramPtr& program = memory->Prg[size_t(c.currPrg)];
            // The copied memory still shares its programs through their pointers, so the one that
            // receives the line is cloned before it is changed. The others can stay shared since
            // nothing writes to them here.
            program = std::make_shared<ProgramClass>(*program);
        }
        c.CModules[0] = std::move(memory);
        ProgramEditing::PlaceLine(c, ProgramEditing::StoredLine(line));
    } else if (numberOpen(m)) {
        // The answer is not examined: a refusal already carries the 0 cell, and no value means
        // that X stays as keyed.
        if (const ClosedNumber closed = closedNumber(m, EntryEnd::Other); closed.x)
            c.Stack[VarsCalculator::X] = *closed.x;
    }
    return c;
}

int RangeTestEntry(const Machine& m) {
    if (lineOpen(m)) {
        QString line = OpenLine(m);
        // The test may rewrite its argument, which here is a local copy, so a clamp is discarded.
        return RangeTestLine(m, line);
    }
    if (!numberOpen(m)) return 0;
    double x = NumberText::read(m.calc.Sequence);
    return General::RangeTest(m, x);
}

bool RefusesOpenEntry(Machine& m) {
    // Tested first because the reset closes whatever is open, and an acceptable number has to stay
    // open.
    if (RangeTestEntry(m) == 0) return false;
    General::ResetCalcState(m);
    return true;
}

bool EndEntryFirst(Machine& m) {
    if (!m.sim.bNedit && !m.sim.bAedit) return false;
    // The answer must be taken before the reset: afterwards no entry is open and the test would
    // return 0.
    const int refused = RangeTestEntry(m);
    General::ResetCalcState(m);
    return refused != 0;
}

bool RecordOpenLine(Machine& m) {
    // The test comes first because CloseEntry would discard a refused line, which has to stay open
    // here.
    if (!lineOpen(m) || RangeTestEntry(m) != 0) return false;
    return CloseEntry(m, EntryEnd::Other) == 0;
}

bool DropOpenLine(Machine& m) {
    if (!lineOpen(m)) return false;
    endLine(m);
    m.calc.DispReg.clear();
    return true;
}

int RangeTestLine(const Machine& m, QString& line) {
    if (KindOfLine(line) != LineKind::Number) return 0;
    double x = NumberText::read(line);
    // A number within the range returns before the line is touched, so it is recorded exactly as
    // typed; only a clamped or underflowed one is written anew.
    if (x == 0.0 || General::OverUnderFlow(x) == 0) return 0;
    if (const int result = General::RangeTest(m, x)) return result;
    line = KeyedNumber(x);
    return 0;
}

QString KeyedNumber(double value) {
    // Qt writes a dot and a small e here whatever the locale, hence the two replacements.
    // 12345678901 is rounded to ten digits and becomes 1.23456789E+10 where the separator is a
    // dot.
    QString text = QString::number(value, 'g', 10);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    text.replace(QLatin1Char('.'), LocaleDecimal());
    return text;
}

QString SpeechName(int code) {
    static const struct {
        int code;
        const char* name;
    } names[] = {
        {12, "mu"},
        {13, "angle"},
        {29, "not equal"},
        {32, "space"},
        {33, "exclamation mark"},
        {34, "double quote"},
        {35, "number sign"},
        {36, "Dollar sign"},
        {37, "percent"},
        {38, "ampersand"},
        {39, "single quote"},
        {40, "Open parenthesis"},
        {41, "close parenthesis"},
        {42, "asterisk"},
        {43, "plus"},
        {44, "comma"},
        {45, "minus"},
        {46, "dot"},
        {47, "divide"},
        {58, "colon"},
        {59, "semi colon"},
        {60, "less than"},
        {61, "equal"},
        {62, "greater than"},
        {63, "question mark"},
        {64, "AT symbol"},
        {91, "open Bracket"},
        {92, "back slash"},
        {93, "close Bracket"},
        {94, "arrow"},
        {95, "underscore"},
        {97, "small A"},
        {98, "small B"},
        {99, "small C"},
        {100, "small D"},
        {101, "small E"},
        {124, "vertical bar"},
        {126, "sigma"},
    };
    for (const auto& n : names)
        if (n.code == code) return QString::fromLatin1(n.name);
    // Codes without a table entry, such as 65, are spoken as their own character, here A.
    return QString(QChar(code));
}

}  // namespace Calculator
