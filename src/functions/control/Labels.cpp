// Labels, the branches to a label or a line, and STOP.
#include "core/Cell.h"
#include "core/EngineHooks.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/PromptStates.h"
#include "functions/Frame.h"
#include "functions/RegisterOperand.h"
#include "functions/control/ControlFunctions.h"
#include "functions/control/ControlOperand.h"
#include "functions/control/ProgramPointer.h"

#include <QStringList>

#include <algorithm>

namespace BuildFns {

using ControlOperand::whole;
using RegisterOperand::word;

namespace {

bool isTwoDigits(const QString& name) {
    return name.size() == 2 && name[0] >= QLatin1Char('0') && name[0] <= QLatin1Char('9') &&
           name[1] >= QLatin1Char('0') && name[1] <= QLatin1Char('9');
}

// The one-letter names a LBL or GTO line keeps in the local form. Letters
// compare exactly: "a" and "A" are two labels, and "f" is no local label.
bool isRecordedLocal(const QString& name) {
    static const QStringList letters = QStringLiteral("a,A,b,B,c,C,d,D,e,E,F,G,H,I,J").split(',');
    return name.size() == 1 && letters.contains(name, Qt::CaseSensitive);
}

}  // namespace

QString labelName(const QString& instruction) {
    if (instruction.contains(QLatin1Char('"'))) return ProgramLine::quoted(instruction).toString();
    return word(instruction, 2).toString();
}

QString labelLine(const QString& name) {
    return isRecordedLocal(name) || isTwoDigits(name)
               ? QStringLiteral("LBL ") + name
               : QStringLiteral("LBL\"") + name + QLatin1Char('"');
}

QString typedLine(const QString& line) {
    // LBL and its name, as the operand prompt builds it: a blank or the
    // opening double quote right after the mnemonic. The label search
    // ignores letter case, so "lbl" is a label line too.
    if (line.size() < 4 || !line.startsWith(QStringLiteral("LBL"), Qt::CaseInsensitive))
        return line;
    if (line[3] != QLatin1Char(' ') && line[3] != QLatin1Char('"')) return line;
    // The name is the whole operand: one word, or a text between double
    // quotes (the closing one may be left out), blanks around it aside.
    // Anything more (a second label typed after the first) is no line LBL
    // records: it stays as typed, for the check to name.
    const QStringView operand = QStringView(line).sliced(3).trimmed();
    if (operand.startsWith(u'"')) {
        const qsizetype close = operand.indexOf(u'"', 1);
        if (close >= 0 && close + 1 < operand.size()) return line;
    } else if (operand.contains(u'"') || operand.contains(u' ')) {
        return line;
    }
    const QString name = labelName(line.contains(QLatin1Char('"')) ? line : line.simplified());
    // The prompt takes no empty name: a line still waiting for its name is
    // left as it is.
    return name.isEmpty() ? line : labelLine(name);
}

int LBL(Machine& m, bool execute) {
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QStringLiteral("LBL"),
                                  .speech = QStringLiteral("Label"),
                                  .operandDigits = 2,
                                  .keyState = PromptKeys::DigitsOrInd,
                                  .promptState = PromptStep::TwoDigits});
    }
    Frame::resetState(m);
    const QString line = labelLine(labelName(m.calc.Sequence));
    int result = 0;
    if (m.flag(Flags::Program))
        result = ProgramEditing::InsertLine(m, line);
    else
        Frame::tape(m, line);
    return Frame::end(m, result);
}

int GTO(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QStringLiteral("GTO"),
                                  .speech = QStringLiteral("Go to label"),
                                  .operandDigits = 2,
                                  .keyState = PromptKeys::Register,
                                  .promptState = PromptStep::TwoDigits});
    }
    Frame::resetState(m);
    if (m.flag(Flags::Program)) {
        const QString name = ProgramLine::quoted(c.Sequence).toString();
        if (isRecordedLocal(name)) c.Sequence = QStringLiteral("GTO ") + name;
        const int result = ProgramEditing::InsertLine(m, c.Sequence);
        c.DownAction = true;
        c.Sequence.clear();
        return result;
    }
    const QStringView last = RegisterOperand::lastWord(c.Sequence);
    QString label;
    if (const int s = ControlOperand::stackIndex(last);
        s >= 0 && c.Sequence.contains(QLatin1Char(' '))) {
        label = ControlOperand::labelOfCell(c.Stack[size_t(s)]);
    } else if (word(c.Sequence, 2).compare(QStringLiteral("IND"), Qt::CaseInsensitive) == 0) {
        // A negative or missing register is as nonexistent as one past the end.
        const int r = RegisterOperand::dataIndex(m, whole(last));
        if (r < 0) return Frame::end(m, ErrorCode::Nonexistent);
        label = ControlOperand::labelOfCell(c.MREG[r]);
    } else {
        label = labelName(c.Sequence);
    }
    if (label.isEmpty()) {
        Frame::tape(m, c.Sequence);
        return Frame::end(m, 0);
    }
    bool local = false;
    const int result = ProgramEditing::FindBranchLabel(m, label, local);
    // Keyed, the branch leaves the calls made before it: a run started from
    // there must not return into them.
    if (result == 0 && ProgramPointer::keyed(m)) ProgramPointer::clearReturnLinks(m);
    Frame::tape(
        m,
        (local ? QStringLiteral("GTO Local Label ") : QStringLiteral("GTO Global Label ")) + label);
    return Frame::end(m, result);
}

int GTOL(Machine& m) {
    VarsCalculator& c = m.calc;
    Frame::resetState(m);
    // Every form moves the pointer, as a keyed GTO does.
    if (ProgramPointer::keyed(m)) ProgramPointer::clearReturnLinks(m);
    if (c.Sequence == QLatin1String("GTO. .")) {
        const int result = m.engine().pack(m);
        ProgramPointer::toTop(m);
        if (m.flag(Flags::Program))
            c.DispReg = Cell::text(m.engine().programTopText(m));
        else
            c.DispReg.clear();
        Frame::tape(m, QStringLiteral("GTO.."));
        c.Sequence.clear();
        return result;
    }
    const QString target = labelName(c.Sequence);
    if (ProgramEditing::FindLabel(m, target, false) != 0 &&
        ProgramEditing::FindLabel(m, target, true) != 0) {
        if (const ProgramClass* program = c.currMod == 0 ? ProgramPointer::current(m) : nullptr) {
            // Lines count from 1 as the program display shows them; a number
            // past the end, or none, goes to the first line.
            const double n = std::max(whole(target), 1.0);
            const int last = program->lastLine();
            c.currLine = n - 1 <= last ? int(n) - 1 : 0;
        } else {
            ProgramPointer::toTop(m);
        }
    }
    Frame::tape(m, c.Sequence);
    return Frame::end(m, 0);
}

int STOP(Machine& m, bool execute) {
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QStringLiteral("STOP"),
                                  .speech = QStringLiteral("Stop"),
                                  .clearShift = false});
    }
    Frame::resetState(m);
    int result = 0;
    if (m.flag(Flags::Program))
        result = ProgramEditing::InsertLine(m, QStringLiteral("STOP"));
    else
        m.sim.bRun = false;
    // The display keeps "STOP".
    m.calc.Sequence.clear();
    return result;
}

}  // namespace BuildFns
