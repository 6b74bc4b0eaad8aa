#include "shell/EditCommands.h"

#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/ListNumbers.h"
#include "core/Machine.h"
#include "core/NamedTexts.h"
#include "core/NumberText.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/StackOps.h"
#include "core/ValueInput.h"
#include "core/WorkbenchSettings.h"
#include "engine/Display.h"
#include "engine/Entry.h"
#include "engine/Errors.h"
#include "engine/PastedLines.h"
#include "engine/Speak.h"
#include "engine/TypedLine.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace EditCommands {

namespace {

void say(Machine& m, const char* text) {
    Calculator::Speak(m, QString::fromLatin1(text), true);
}

// What a paste into ALPHA, or onto an ALPHA text line being keyed, says
// when the text was longer than ALPHA keeps.
QString alphaCutMessage(bool line) {
    return (line ? QStringLiteral("An ALPHA text line") : QStringLiteral("The ALPHA register")) +
           QStringLiteral(" keeps %1 characters: the pasted text was cut to fit.")
               .arg(Bounds::kAlpha);
}

// X as the number cell of zero.
QString zeroX() {
    return QStringLiteral("r") + Cell::kSep + QStringLiteral("+0.0");
}

// The payload of a cell (up to a further separator), or a plain text whole.
QString cellPayload(const QString& cell) {
    const qsizetype first = cell.indexOf(Cell::kSep);
    if (first < 0) return cell;
    const qsizetype next = cell.indexOf(Cell::kSep, first + 1);
    return cell.mid(first + 1, next < 0 ? -1 : next - first - 1);
}

// Where the text Copy takes comes from: Cut takes that and nothing else.
enum class Source {
    Message,      // a message, an error or a function name in the display
    Prompt,       // an operand prompt
    X,            // X, or the number being keyed into it
    Alpha,        // the ALPHA register
    OpenLine,     // PRGM mode: the line being keyed
    ProgramLine,  // PRGM mode: the current line
};

struct Shown {
    QString text;
    Source source;
    // In PRGM mode, the line the text stands for, whole: what a paste into
    // a program gives back.
    std::optional<QString> line = std::nullopt;
};

// The shown text without the cursor that follows what is being keyed: the
// placeholders of a prompt ("STO 0_" gives "STO 0"), the cursor of a program
// line ("01 34_" gives "01 34"). The keyed text itself may end with "_".
QString withoutCursor(const QString& shown, const QString& keyed) {
    const auto cursorOnly = [](QStringView rest) {
        return std::all_of(rest.begin(), rest.end(), [](QChar ch) {
            return ch == QLatin1Char('_') || ch == QLatin1Char(' ');
        });
    };
    if (!keyed.isEmpty()) {
        const qsizetype at = shown.lastIndexOf(keyed);
        if (at >= 0 && cursorOnly(QStringView(shown).mid(at + keyed.size())))
            return shown.left(at + keyed.size());
    }
    // A number being keyed stands in the display in its shown form.
    QString text = shown;
    while (text.endsWith(QLatin1Char('_')))
        text.chop(1);
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// A PRGM line as the display shows it, without the number before it ("01
// STO 0" gives "STO 0").
QString withoutLineNumber(const QString& shown) {
    qsizetype digits = 0;
    while (digits < shown.size() && shown[digits].isDigit())
        ++digits;
    if (digits == 0 || digits >= shown.size() || shown[digits] != QLatin1Char(' ')) return shown;
    return shown.mid(digits + 1);
}

// What the display shows, in the form the clipboard gets it, the first that
// applies: a message or an error (the payload of a cell, or an error's plain
// text whole), an operand prompt, in PRGM mode the instruction of the line
// being keyed or of the current line (without its number), the display
// register when it shows a cell, the ALPHA register in ALPHA mode, else X (a
// number being keyed as it will be entered). The plain "0.0000" a cold start
// leaves there is not shown: after a start the display shows X. Reads only.
Shown shown(const Machine& m) {
    const VarsCalculator& c = m.calc;
    const QString& x = c.Stack[VarsCalculator::X];
    const bool program = m.flag(Flags::Program);
    if (m.flag(Flags::Message)) return {cellPayload(c.DispReg), Source::Message};
    if (m.flag(Flags::Prompt)) {
        const QString prompt = withoutCursor(Calculator::DisplayText(m), c.Sequence);
        return {program ? withoutLineNumber(prompt) : prompt, Source::Prompt};
    }
    if (program) {
        // The instruction of the line, without its number, as Paste keys it
        // back as the same line with the calculator's marks.
        if (m.sim.bNedit || m.sim.bAedit) {
            const QString open = Calculator::OpenLine(m);
            return {Calculator::TypingText(m, open), Source::OpenLine, open};
        }
        // At the top of a program there is no line: what the display shows.
        const std::optional<QString> line = ProgramEditing::CurrentLine(m);
        if (!line) return {Calculator::DisplayText(m), Source::ProgramLine};
        return {Calculator::TypingText(m, ProgramLine::instruction(*line).toString()),
                Source::ProgramLine, line};
    }
    // APPEND, or a back-arrow that emptied the register, puts the register
    // with its entry cursor in the display register: the register is what
    // the user keys in, the cursor is not part of it.
    const bool alphaEntry = m.flag(Flags::Alpha) && m.sim.bAedit;
    if (!alphaEntry && c.DispReg.contains(Cell::kSep)) {
        // After many functions the display register holds X's own cell; in
        // ALPHA mode (ALPHA on, CLD) the register's own text.
        Source source = Source::Message;
        if (c.DispReg == x) {
            source = Source::X;
        } else if (m.flag(Flags::Alpha) && c.DispReg == Cell::text(c.AlphaReg)) {
            source = Source::Alpha;
        }
        return {cellPayload(c.DispReg), source};
    }
    if (m.flag(Flags::Alpha)) return {c.AlphaReg, Source::Alpha};
    if (m.sim.bNedit) {
        // The number keyed as the range test lets it in (the largest
        // magnitude beyond the range while flag 24 is set).
        double keyed = NumberText::read(c.Sequence);
        General::RangeTest(m, keyed);
        return {Cell::payload(Cell::number(keyed)), Source::X};
    }
    return {cellPayload(x), Source::X};
}

// The reset of a command that took no value of the stack: the stack lift
// stays as it was.
void resetKeepingLift(Machine& m) {
    const bool lift = m.calc.bLift;
    General::ResetCalcState(m);
    m.calc.bLift = lift;
}

// The ALPHA line in PRGM mode as it shows while keyed: the cursor follows
// until the line is full.
void showAlphaLine(Machine& m) {
    const QString& line = m.calc.Sequence;
    const bool full = ProgramLine::quoted(line).size() >= Bounds::kAlpha;
    ProgramEditing::PrgLineDsp(m, full ? line : line + QLatin1Char('_'), false);
}

// Puts what Copy and Cut took on the clipboard: a program line goes whole
// beside its text. Elsewhere a CR ends a line: the calculator's ∆ goes as
// the display shows it, and Paste reads it back as its own.
void toClipboard(Machine& m, const Shown& shown) {
    if (shown.line)
        m.clipboard().setProgramLines(shown.text, {*shown.line});
    else
        m.clipboard().setText(
            QString(shown.text).replace(ValueInput::kDelta, ValueInput::deltaText()));
}

// A program line a paste keys, with where it came from (its line in the
// pasted text), or why the keys make none of that text (a number beyond the
// range refused with its error, as a keyed one is).
struct KeyedLine {
    QString line;
    int number = 0;
    QString text;
    std::optional<Calculator::LineFault> fault;
    int refused = 0;
    // Longer than a program line keeps, and cut to it.
    bool tooLong = false;
    // A line copied whole that the keys make none of (a file's FOO, kept and
    // named at its load): it goes back as it was, named as the load named
    // it, with these words.
    QString kept;
};

// The line the keys make of a text (Calculator::TypedLine: a number read
// with the calculator's marks, a function with its operand, an ALPHA text
// after a double quote, a script row whole), or why they make none. A line's
// text is typed as the calculator shows it, but named as it was written.
KeyedLine keyedLine(const Machine& m, const QString& text, int number, const QString& typing = {}) {
    const Calculator::TypedText typed = Calculator::TypedLine(m, typing.isNull() ? text : typing);
    if (!typed.line)
        return {{},
                number,
                text,
                typed.fault.value_or(Calculator::LineFault::NoFunction),
                typed.refused,
                false,
                {}};
    return {*typed.line, number, text, std::nullopt, 0, typed.cut, {}};
}

// Where a program's line stands, as the program editor's list numbers it
// and a load names it.
QString listWhere(const ProgramClass& program, int line) {
    ListNumbers numbers;
    for (int i = 0; i <= line && i < program.Listing.size(); ++i)
        numbers.next(ProgramLine::instruction(program.Listing[i]));
    return numbers.where(program.Name);
}

// The program lines of a pasted text, one per line of the text.
std::vector<KeyedLine> typedLines(const Machine& m, const QString& clip) {
    std::vector<KeyedLine> lines;
    for (const Calculator::PastedLine& pasted : Calculator::PastedLines(m, clip)) {
        // As a typed cell is read: a Tab is a blank, and no character the
        // calculator lacks gets in.
        QString text = pasted.text;
        text = ValueInput::cellText(text.replace(QLatin1Char('\t'), QLatin1Char(' ')));
        if (text.trimmed().isEmpty()) continue;
        lines.push_back(keyedLine(m, text, pasted.number));
    }
    return lines;
}

// Lines that Copy or Cut of a calculator took whole: each that runs as it
// was written comes back as it was (its comment, its number however the
// marks changed since); one written otherwise than the keys make it is
// keyed as its text is, its comment kept with it; one the keys make none of
// (a file's FOO or STO 100, kept at its load; a row the program editor kept
// to be corrected) comes back as it was too, named as a load names it.
std::vector<KeyedLine> copiedLines(const Machine& m, const QStringList& copied) {
    std::vector<KeyedLine> lines;
    for (const QString& line : copied) {
        bool tooLong = false;
        const QString kept = ProgramLine::copied(line, &tooLong);
        const QString instruction = ProgramLine::instruction(kept).toString();
        const int number = int(lines.size()) + 1;
        if (!Calculator::FaultOf(m, instruction)) {
            lines.push_back({kept, number, instruction, std::nullopt, 0, tooLong, {}});
            continue;
        }
        KeyedLine keyed = keyedLine(m, instruction, number, Calculator::TypingText(m, instruction));
        if (keyed.fault) {
            keyed = {kept,
                     number,
                     instruction,
                     std::nullopt,
                     0,
                     false,
                     Calculator::FaultText(instruction, *keyed.fault)};
        } else {
            keyed.line += QStringView(kept).sliced(instruction.size());
        }
        keyed.tooLong = keyed.tooLong || tooLong;
        lines.push_back(std::move(keyed));
    }
    return lines;
}

// Paste in PRGM mode keys the text into the program, as if typed, and leaves
// the stack and the ALPHA register alone: in ALPHA mode it goes on the ALPHA
// line being keyed (or opens one), left open for more keys; else lines that
// Copy or Cut of a calculator took come back whole when they run as written
// (copiedLines), and any other text becomes the lines its keys make, one per
// line of the text (typedLines). A line the keys make none of is left out and
// named with why, one line as several.
void pasteIntoProgram(Machine& m, const QString& clip) {
    VarsCalculator& c = m.calc;
    // An operand prompt holds no line: it gives way, as does a message.
    if (m.flag(Flags::Prompt) || m.flag(Flags::Message)) resetKeepingLift(m);
    if (m.flag(Flags::Alpha)) {
        const bool open = m.sim.bAedit;
        if (!open) Calculator::RecordOpenLine(m);
        const QString keyed = open ? ProgramLine::quoted(c.Sequence).toString() : QString();
        const QString text = ValueInput::pastedText(clip).text;
        const QString joined = keyed + text;
        const QString kept = Bounds::cut(joined, Bounds::kAlpha);
        c.Sequence = QLatin1Char('"') + kept;
        m.sim.bAedit = true;
        m.setFlag(Flags::Shift, false);
        showAlphaLine(m);
        Calculator::DrawState(m);
        Calculator::Display(m);
        if (kept.size() < joined.size()) m.dialogs().message(alphaCutMessage(true));
        return;
    }
    Calculator::RecordOpenLine(m);
    const std::optional<QStringList> copied = m.clipboard().programLines();
    const std::vector<KeyedLine> lines = copied ? copiedLines(m, *copied) : typedLines(m, clip);
    // A program takes no more lines than its file keeps: a paste beyond that
    // goes in not at all, rather than in part.
    if (const std::optional<QString> full = ProgramEditing::NoRoomFor(c, qsizetype(lines.size()))) {
        resetKeepingLift(m);
        m.dialogs().message(*full + QStringLiteral("\nNothing was pasted."));
        return;
    }
    int refused = 0;
    NamedTexts named;
    // The lines that went back as they were although no key makes them,
    // numbered in their program as a load numbers them.
    NamedTexts kept;
    for (const KeyedLine& pasted : lines) {
        // A text the keys make no line of goes in not at all, as a number
        // beyond the range is refused as a keyed one is (its error shown;
        // the largest magnitude while flag 24 is set).
        if (pasted.fault) {
            if (pasted.refused) refused = pasted.refused;
            named.add(QStringLiteral("Line %1").arg(pasted.number), pasted.text,
                      QStringLiteral(" was left out: ") +
                          Calculator::FaultText(pasted.text.trimmed(), *pasted.fault));
            continue;
        }
        ProgramEditing::InsertLine(m, pasted.line);
        // InsertLine put it into the user memory's current program, the
        // pointer on it.
        if (const auto& programs = c.userMemory().Prg;
            !pasted.kept.isEmpty() && c.currPrg >= 0 && c.currPrg < int(programs.size()))
            kept.add(listWhere(*programs[size_t(c.currPrg)], c.currLine), pasted.text,
                     QStringLiteral(": ") + pasted.kept);
        if (pasted.tooLong)
            named.add(QStringLiteral("Line %1").arg(pasted.number), pasted.text,
                      QStringLiteral(" was cut to the %1 characters a program line keeps")
                          .arg(Bounds::kLine));
    }
    resetKeepingLift(m);
    if (refused) General::ShowError(m, refused);
    // Named with their lines in the pasted text, one line as several; those
    // that went back as they were, as a load names them.
    QStringList told;
    if (!named.isEmpty())
        told << (lines.size() > 1 ? QStringLiteral("Some pasted lines did not go in as written:\n")
                                  : QStringLiteral("The pasted line did not go in as written:\n")) +
                    named.lines();
    if (!kept.isEmpty()) told << FaultyLinesText(kept);
    if (!told.isEmpty()) m.dialogs().message(told.join(QStringLiteral("\n\n")));
}

}  // namespace

// While a program runs, the commands that write leave its stack and its
// registers alone: only Copy, which reads, acts then.
bool MEditClear(Machine& m) {
    if (m.sim.bRun) return false;
    if (m.flag(Flags::Program)) {
        // The program display hides X and ALPHA: the line being keyed goes.
        Calculator::DropOpenLine(m);
        resetKeepingLift(m);
        return false;
    }
    if (m.flag(Flags::Alpha)) {
        m.calc.AlphaReg.clear();
        say(m, "Clear Alpha Register");
    } else {
        m.calc.Stack[VarsCalculator::X] = zeroX();
        say(m, "Clear Stack X");
    }
    General::ResetCalcState(m);
    m.calc.bLift = false;
    return false;
}

bool MEditCopy(Machine& m) {
    // A read: the entry, the prompt and the stack lift stay as they are, so
    // the next key goes on where the user was. A number keyed beyond the
    // range is no value to copy: it ends refused, the clipboard as it was.
    say(m, "Copy Display to clipboard");
    if (Calculator::RefusesOpenEntry(m)) return false;
    toClipboard(m, shown(m));
    return false;
}

bool MEditCut(Machine& m) {
    if (m.sim.bRun) return false;
    say(m, "Cut Display to clipboard");
    if (Calculator::RefusesOpenEntry(m)) return false;
    const Shown cut = shown(m);
    toClipboard(m, cut);
    switch (cut.source) {
        case Source::X:
            // As CLX: X zero, the stack lift off.
            m.calc.Stack[VarsCalculator::X] = zeroX();
            General::ResetCalcState(m);
            m.calc.bLift = false;
            return false;
        case Source::Alpha:
            m.calc.AlphaReg.clear();
            break;
        case Source::OpenLine:
            Calculator::DropOpenLine(m);
            break;
        case Source::ProgramLine:
            // As the correction key in PRGM mode: the line goes, the pointer
            // back one line; a program it empties stays current, so that the
            // line pasted back goes into it.
            ProgramEditing::CutLine(m);
            Calculator::Display(m);
            return false;
        case Source::Message:
        case Source::Prompt:
            // The reset takes it from the display.
            break;
    }
    resetKeepingLift(m);
    return false;
}

bool MEditPaste(Machine& m) {
    // The separators would split a cell, and a line feed or Tab the text
    // export's records; no control character the calculator lacks gets in.
    // The lines of a text stay apart, a blank between them in a cell, one
    // program line each in a program.
    const QString clip = m.clipboard().text();
    const ValueInput::PastedText pasted = ValueInput::pastedText(clip);
    const QString& text = pasted.text;
    if (text.isEmpty()) return true;
    if (m.sim.bRun) return false;
    say(m, "Paste Display to clipboard");
    // A number being keyed is closed first, as a function key closes it: one
    // beyond the range is refused, and nothing is pasted.
    if (Calculator::RefusesOpenEntry(m)) return false;
    if (m.flag(Flags::Program)) {
        pasteIntoProgram(m, clip);
        return false;
    }
    int refused = 0;
    if (m.flag(Flags::Alpha)) {
        m.calc.AlphaReg = Bounds::cut(text, Bounds::kAlpha);
        say(m, "Paste clipboard to Alpha Register");
    } else {
        say(m, "Paste clipboard to Stack X");
        Calculator::CloseEntry(m, Calculator::EntryEnd::Function);
        // Numbers on two lines, or in two cells, are never one number.
        std::optional<double> number;
        if (!pasted.several) number = ValueInput::number(m, text);
        double x = number.value_or(0.0);
        // A number beyond the range is refused as a result is: nothing moves.
        refused = number ? General::RangeTest(m, x) : 0;
        if (!refused) {
            if (m.calc.bLift) General::StackLift(m);
            m.calc.Stack[VarsCalculator::X] = number ? Cell::number(x) : Cell::storedText(text);
        }
    }
    General::ResetCalcState(m);
    if (refused) General::ShowError(m, refused);
    // ALPHA keeps what ALPHA entry keeps, whatever the clipboard held: the
    // display, showing the text kept, would not tell what was left out.
    if (m.flag(Flags::Alpha)) {
        if (m.calc.AlphaReg != text) m.dialogs().message(alphaCutMessage(false));
        return false;
    }
    // A register keeps what its field of a file keeps: a longer text went
    // in cut, which the display, showing its start, would not tell.
    if (const QString& x = m.calc.Stack[VarsCalculator::X];
        !refused && !Cell::isNumber(x) && Cell::payload(x) != text)
        m.dialogs().message(
            QStringLiteral("A register keeps %1 bytes of text: the pasted text was cut to fit.")
                .arg(Bounds::kCellBytes - 3));
    return false;
}

bool MEditReset(Machine& m, WorkbenchSettings& w) {
    if (m.sim.bRun) return false;
    say(m, "Reset Calculator");  // before the cold start turns speech on again
    General::Initialize(m);
    w.coldStart();
    // The cold start chose the scale and layout: the face follows, so that
    // the View menu's size mark and the face agree.
    m.changes().mark(Aspect::FaceShape);
    General::ResetCalcState(m);
    m.setFlag(Flags::Message, true);
    m.calc.DispReg = Cell::text(QStringLiteral("MEMORY LOST"));
    Calculator::Display(m);
    return false;
}

}  // namespace EditCommands
