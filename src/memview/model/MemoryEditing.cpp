/*
 * Carries out clicks on the viewer's cells. Each handler plays its sound, checks its row where it
 * has one, lets an open entry end, and only then reads or writes a cell. Stack and register clicks
 * meet in one shared routine that works on the cell by reference and is handed the four sentences
 * to speak, while ALPHA has its own code because it holds bare text and not a cell. Flags take the
 * same path but toggle whatever the mode. After an edit the sentence is spoken first and the
 * calculator state reset last.
 */
#include "memview/model/MemoryEditing.h"

#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "engine/Entry.h"
#include "engine/Errors.h"
#include "engine/Speak.h"
#include "memview/model/MemoryRows.h"

namespace MemoryEditing {

namespace {

// Handlers call this before their row checks, so a click that is then refused is still heard.
void click(Machine& m, const char* sound) {
    if (m.sim.bSound) m.sound().play(QString::fromLatin1(sound));
}

void say(Machine& m, const QString& text) {
    Calculator::Speak(m, text, true);
}

const QString kNoAction = QStringLiteral("No Action");

// Returns a reference, so callers can assign through it or pass it to std::swap.
QString& X(Machine& m) {
    return m.calc.Stack[VarsCalculator::X];
}

// A cell's text as ALPHA takes it: no more than its 24 characters, as the
// Edit menu's Paste takes a text.
QString alphaOf(const QString& cell) {
    // Section 1 is what stands between the first separator and the next. A number cell therefore
    // gives its stored payload, not its displayed form.
    return Bounds::cut(cell.section(Cell::kSep, 1, 1), Bounds::kAlpha);
}

}  // namespace

void alphaPressed(Machine& m) {
    click(m, "Sound3");
}

void alphaReleased(Machine& m, EditMode mode) {
    click(m, "Sound1");
    // True ends the click here, before ALPHA or X is read or written.
    if (Calculator::EndEntryFirst(m)) return;
    QString& alpha = m.calc.AlphaReg;
    const QString name = QStringLiteral("Alpha register");
    QString spoken;
    switch (mode) {
        case EditMode::Recall:
            X(m) = Cell::text(alpha);
            spoken = QStringLiteral("Recall ") + name + QStringLiteral(" to Stack X");
            break;
        case EditMode::Store:
            alpha = alphaOf(X(m));
            spoken = QStringLiteral("Store Stack X in the ") + name;
            break;
        case EditMode::Swap: {
            // The copy is needed because the next line overwrites ALPHA before X has taken it.
            // std::swap would not do: one side is bare text, the other a cell, so each direction
            // needs its own conversion.
            const QString before = alpha;
            alpha = alphaOf(X(m));
            X(m) = Cell::text(before);
            spoken = QStringLiteral("Swap ") + name + QStringLiteral(" and Stack X");
            break;
        }
        case EditMode::Clear:
            alpha.clear();
            spoken = QStringLiteral("Clear ") + name;
            break;
        case EditMode::None:
            spoken = kNoAction;
            break;
    }
    say(m, spoken);
    UpdateCalc(m);
}

namespace {

// What is said for each mode but None.
struct Spoken {
    QString recall, store, swap, clear;
};

// A register cell against X: the same four edits for the stack and the
// registers.
void editCell(Machine& m, EditMode mode, QString& cell, const Spoken& spoken) {
    // The None case below leaves this text standing, so it is still spoken.
    QString text = kNoAction;
    switch (mode) {
        case EditMode::Recall:
            X(m) = cell;
            text = spoken.recall;
            break;
        case EditMode::Store:
            cell = X(m);
            text = spoken.store;
            break;
        case EditMode::Swap:
            std::swap(cell, X(m));
            text = spoken.swap;
            break;
        case EditMode::Clear:
            // A cleared cell holds the zero cell, not an empty string. MemoryRows::registerBold
            // compares with exactly this value, so a cleared register loses its bold.
            cell = Cell::zero();
            text = spoken.clear;
            break;
        case EditMode::None:
            break;
    }
    say(m, text);
    UpdateCalc(m);
}

}  // namespace

void registerClicked(Machine& m, EditMode mode, int n) {
    click(m, "Sound3");
    QStringList& regs = m.calc.MREG;
    // The list may still show registers that SIZE has just taken away.
    if (n < 0 || n >= regs.size()) return;
    // The row check comes first, so a click on a register that is gone leaves an open entry alone.
    if (Calculator::EndEntryFirst(m)) return;
    const QString number = QString::number(n);
    const QString x = QStringLiteral("Stack register X");
    editCell(m, mode, regs[n],
             {QStringLiteral("Recall register ") + number + QStringLiteral(" to ") + x,
              QStringLiteral("Store ") + x + QStringLiteral(" in register ") + number,
              QStringLiteral("Swap register ") + number + QStringLiteral(" and ") + x,
              QStringLiteral("Clear register ") + number});
}

void stackClicked(Machine& m, EditMode mode, int row) {
    click(m, "Sound3");
    if (row < 0 || row >= MemoryRows::kStackRows) return;
    if (Calculator::EndEntryFirst(m)) return;
    // Rows run top down and stack indexes the other way: row 3 gives 5 - 1 - 3 = 1, whose letter
    // below is X.
    const int k = MemoryRows::stackIndexOfRow(row);
    // A blank and the stack letter; LAST X has no letter, the blank stays.
    static const char* const kLetters[MemoryRows::kStackRows] = {"", "X", "Y", "Z", "T"};
    const QString letter = QLatin1Char(' ') + QString::fromLatin1(kLetters[k]);
    editCell(m, mode, m.calc.Stack[size_t(k)],
             {QStringLiteral("Recall Stack register") + letter,
              QStringLiteral("Store X register in Stack register") + letter,
              QStringLiteral("Swap X register and Stack register") + letter,
              QStringLiteral("Clear Stack register") + letter});
}

void flagClicked(Machine& m, int row) {
    click(m, "Sound3");
    if (row < 0) return;
    // This test comes before the entry is ended, so a refused flag leaves a number being keyed as
    // it was. The beep does not depend on the sound setting.
    if (row > Flags::kLastUser) {
        m.beep().beep();
        say(m, QStringLiteral("Can't change Flags over 29"));
        return;
    }
    if (Calculator::EndEntryFirst(m)) return;
    const bool set = !m.flag(row);
    m.setFlag(row, set);
    say(m, QStringLiteral("Flag ") + QString::number(row) + QStringLiteral(" set to ") +
               (set ? QStringLiteral("YES") : QStringLiteral("NO")));
    UpdateCalc(m);
}

void UpdateCalc(Machine& m) {
    General::ResetCalcState(m);
}

}  // namespace MemoryEditing
