#pragma once

#include "core/Machine.h"

#include <QStringList>

// Appends a program with the given lines to a module, plugging empty modules
// until that module exists.
inline ProgramPtr addProgram(Machine& m, int module, const QStringList& lines) {
    while (int(m.calc.CModules.size()) <= module)
        m.calc.CModules.push_back(std::make_shared<ModuleClass>());
    auto program = std::make_shared<ProgramClass>();
    program->Listing = lines;
    m.calc.CModules[size_t(module)]->Prg.push_back(program);
    return program;
}

// Appends a program with the given lines to user memory and makes it current,
// the pointer on line index line (-1: before its first line).
inline ProgramClass& addCurrentProgram(Machine& m, const QStringList& lines, int line = -1) {
    const ProgramPtr program = addProgram(m, 0, lines);
    m.calc.currMod = 0;
    m.calc.currPrg = m.calc.userMemory().lastPrg();
    m.calc.currLine = line;
    return *program;
}

inline void setPointer(Machine& m, int module, int program, int line) {
    m.calc.currMod = module;
    m.calc.currPrg = program;
    m.calc.currLine = line;
}

// Instruction, line separator, comment: a line as the editor stores it; one
// without a comment is its instruction alone, as a keyed line is.
inline QString withComment(const QString& instruction, const QString& comment) {
    return comment.isEmpty() ? instruction : instruction + QChar(0) + comment;
}
