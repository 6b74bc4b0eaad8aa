#pragma once

#include "core/Cell.h"
#include "functions/control/ControlFunctions.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <QStringList>

#include <memory>

// A cold-started machine with the printer attached in trace mode, so that
// every trace line reaches the tape, read back one text per row: the left
// column, then " | " and the right column when there is one. Click and
// carriage-return sounds are off, so the sound fake hears only the functions.
struct ControlMachine : TestMachine {
    ControlMachine() {
        machine->setFlag(Flags::Printer, true);
        machine->setFlag(Flags::PrinterEnable, true);
        machine->sim.bSound = false;
    }

    // Performs the finished instruction as a key release or a program line would.
    int perform(int (*fn)(Machine&, bool), const QString& instruction) {
        machine->calc.Sequence = instruction;
        return fn(*machine, true);
    }

    // A program of the given lines, appended to a module (0: user memory, the
    // next index: a new application module). Answers its index.
    int addProgram(int module, const QStringList& lines) {
        ::addProgram(*machine, module, lines);
        return machine->calc.CModules[size_t(module)]->lastPrg();
    }

    ProgramClass& program(int module, int index) {
        return *machine->calc.CModules[size_t(module)]->Prg[size_t(index)];
    }

    void point(int module, int prg, int line) {
        machine->calc.currMod = module;
        machine->calc.currPrg = prg;
        machine->calc.currLine = line;
    }

    std::tuple<int, int, int> pointer() const {
        const auto& c = machine->calc;
        return {c.currMod, c.currPrg, c.currLine};
    }

    QStringList rows() const {
        QStringList out;
        for (const TapeModel::Row& r : machine->tape.rows())
            out.append(r.right.isEmpty() ? r.left : r.left + " | " + r.right);
        return out;
    }

    QString display() const { return Cell::payload(machine->calc.DispReg); }
};

// Numbered lines "L0", "L1" ... as filler of a program.
inline QStringList fillerLines(int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("L%1").arg(i));
    return lines;
}
