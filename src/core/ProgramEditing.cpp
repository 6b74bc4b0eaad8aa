#include "core/ProgramEditing.h"

#include "core/Machine.h"

// Placeholder until program editing is built.
namespace ProgramEditing {

int InsertLine(Machine&, const QString&) {
    return 0;
}

void RemoveLine(Machine&, int) {}

void PrgLineDsp(Machine& m, const QString& text, bool) {
    m.calc.DispReg = text;
}

int FindLabel(Machine&, const QString&, bool) {
    return 4;
}

void CatBuild(Machine&) {}

}  // namespace ProgramEditing
