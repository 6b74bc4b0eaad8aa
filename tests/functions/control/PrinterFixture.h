#pragma once

#include "core/Cell.h"
#include "functions/control/PrinterFunctions.h"
#include "support/TestMachine.h"

#include <QStringList>

// A cold-started machine with the printer attached, trace mode as asked, and
// the tape read back as one text per row: the left column, then " | " and the
// right column when there is one.
struct PrinterMachine : TestMachine {
    explicit PrinterMachine(bool trace = false) {
        machine->setFlag(Flags::Printer, true);
        machine->setFlag(Flags::PrinterEnable, trace);
    }

    // Performs the instruction as a key release or a program step would.
    int perform(int (*fn)(Machine&, bool), const QString& instruction) {
        machine->calc.Sequence = instruction;
        return fn(*machine, true);
    }

    QStringList rows() const {
        QStringList out;
        for (const TapeModel::Row& r : machine->tape.rows())
            out.append(r.right.isEmpty() ? r.left : r.left + " | " + r.right);
        return out;
    }
};
