/*
 * Runs a BASIC script for a test: the program's callbacks write into a ScriptRun, which is handed
 * back by value once the run is over. The overload that takes only the source builds a fresh
 * program with a step limit.
 */
#pragma once

#include "basic/BasicProgram.h"

#include <QStringList>

#include <optional>
#include <ostream>

// Compiles and runs a script, collecting what it printed and the errors it met.
struct ScriptRun {
    QStringList prints;
    QList<BasicError> compileErrors;
    std::optional<BasicError> runtimeError;
    bool completed = false;

    // Everything printed, joined by "|".
    QString printed() const { return prints.join(QLatin1Char('|')); }
};

inline ScriptRun runScript(BasicProgram& program, const QString& source) {
    ScriptRun result;
    program.setSource(source);
    program.onPrint = [&result](const QString& text) { result.prints.append(text); };
    program.onCompilerError = [&result](const BasicError& e) { result.compileErrors.append(e); };
    program.onRuntimeError = [&result](const BasicError& e) { result.runtimeError = e; };
    result.completed = program.Run();
    // The callbacks hold a reference to the local result, so they are cleared before it goes away;
    // a caller's program used again would otherwise write through a dangling reference.
    program.onPrint = nullptr;
    program.onCompilerError = nullptr;
    program.onRuntimeError = nullptr;
    return result;
}

inline ScriptRun runScript(const QString& source, long long stepLimit = 100000) {
    BasicProgram program;
    program.setStepLimit(stepLimit);
    return runScript(program, source);
}

inline void PrintTo(const BasicError& e, std::ostream* os) {
    *os << "line " << e.line << ", error " << e.number << ": " << e.message.toStdString();
}

inline void PrintTo(const BasicValue& v, std::ostream* os) {
    *os << int(v.kind()) << ":" << v.toText().toStdString();
}
