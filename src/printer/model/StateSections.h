#pragma once

#include "printer/model/TapeModel.h"

#include <QString>
#include <QStringList>

class Machine;
class ProgramClass;
struct ExportChoices;

// The walk through the chosen parts of the calculator state that the printed
// report and the text export share: which parts, in which order, and which
// cells of each. The walk calls a reader for every part it enters, every
// cell in it and the part's end; the report lays the cells out on pages, the
// export writes them as records. The order: ALPHA, the stack (T down to X),
// LAST X, the data registers of the chosen range, the user flags of the
// chosen range, the programs of the user memory with their lines, the USER
// assignments of the assignable keys and the paper tape's rows. ALPHA, the
// stack and LAST X come only while the main registers are chosen, and the
// stack only when one of X..T is.
namespace StateSections {

class Reader {
  public:
    virtual ~Reader() = default;

    virtual void alpha(const QString& text) = 0;

    virtual void stackBegin() = 0;
    // name: "X", "Y", "Z" or "T"; index the stack cell's index.
    virtual void stackRegister(int index, const QString& name, const QString& cell) = 0;
    virtual void stackEnd() = 0;
    virtual void lastX(const QString& cell) = 0;

    virtual void registersBegin() = 0;
    virtual void dataRegister(int n, const QString& cell) = 0;
    virtual void registersEnd() = 0;

    virtual void flagsBegin() = 0;
    virtual void flag(int n, bool set) = 0;
    virtual void flagsEnd() = 0;

    virtual void programsBegin() = 0;
    virtual void programBegin(const ProgramClass& program) = 0;
    // The line as the program holds it, its comment after Cell::kLineSep.
    virtual void programLine(int n, const QString& line) = 0;
    virtual void programEnd() = 0;

    virtual void userBegin() = 0;
    // The key's code and its assignment's fields, split at Cell::kLineSep
    // (normal command, normal text, shift command, shift text; fewer where
    // the entry holds fewer).
    virtual void userKey(int keyCode, const QStringList& fields) = 0;
    // keys: how many keys were read.
    virtual void userEnd(int keys) = 0;

    virtual void tapeBegin(bool empty) = 0;
    virtual void tapeRow(const TapeModel::Row& row) = 0;
};

void walk(const Machine& m, const ExportChoices& choices, Reader& reader);

}  // namespace StateSections
