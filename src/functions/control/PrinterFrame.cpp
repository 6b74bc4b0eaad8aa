#include "functions/control/PrinterFrame.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/ProgramEditing.h"
#include "printer/model/PrintTape.h"

#include <cstdlib>

namespace PrinterFrame {

namespace {

void speak(Machine& m, const QString& spoken) {
    if (m.flag(Flags::Speech)) m.speech().say(spoken, true);
}

}  // namespace

int preview(Machine& m, const QString& mnemonic, const QString& spoken) {
    VarsCalculator& c = m.calc;
    c.Sequence = mnemonic;
    c.DispReg = Cell::text(mnemonic);
    if (m.flag(Flags::Program)) ProgramEditing::PrgLineDsp(m, c.DispReg, false);
    speak(m, spoken);
    c.DownAction = false;
    m.setFlag(Flags::Shift, false);
    return 0;
}

int promptPreview(Machine& m, const QString& mnemonic, const QString& mark, const QString& spoken,
                  int keyState, int state) {
    VarsCalculator& c = m.calc;
    c.Sequence = mnemonic;
    c.DispReg = Cell::text(mnemonic + mark);
    speak(m, spoken);
    c.DownAction = true;
    m.setFlag(Flags::Prompt, true);
    m.setFlag(Flags::Shift, false);
    m.sim.KeyState = keyState;
    m.sim.state = state;
    return 0;
}

void head(Machine& m) {
    m.calc.bLift = true;
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
}

int record(Machine& m) {
    const int result = ProgramEditing::InsertLine(m, m.calc.Sequence);
    m.calc.Sequence.clear();
    return result;
}

void traceLine(Machine& m) {
    General::PrintTape(m, m.calc.Sequence, false);
}

void print(Machine& m, const QString& left) {
    General::PrintTape(m, left, true);
}

void print(Machine& m, const QString& left, const QString& right) {
    General::PrintTape(m, left + Cell::kLineSep + right, true);
}

QString valueText(const Machine& m, const QString& cell) {
    if (cell.startsWith(QLatin1Char('t')))
        return QLatin1Char('"') + Cell::payload(cell) + QLatin1Char('"');
    return General::NumBuild(m, cell, false);
}

QString threeDigits(int n) {
    const QString digits = QString::number(std::abs(qint64(n))).rightJustified(3, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

int done(Machine& m) {
    m.calc.Sequence.clear();
    m.calc.DispReg.clear();
    return 0;
}

}  // namespace PrinterFrame
