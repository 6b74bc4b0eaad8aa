#pragma once

#include "basic/BasicContext.h"
#include "basic/BasicError.h"
#include "basic/BasicLimits.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct BasicUnit;

// A script and what it runs against: the host's side of the script engine.
//
// The language (names and keywords ignore case):
// - One statement per line; CR, LF and CRLF end lines; comments start with
//   "//", "'" or REM and may follow code.
// - Dim name [As T] [= value], Dim name(upper) [As T] (upper -1: empty), several
//   names per Dim ("Dim a, b As Integer" makes both Integer); T is Variant,
//   Boolean, String, Integer, Double or Single. ReDim [Preserve] name(upper).
//   A name must be declared before use; the context's properties count as
//   declared.
// - name = value, name(index) = value, and array = array (both names then share
//   one array).
// - Values: numbers (1, .5, 2.5E-3), "texts" ("" for a quote), True, False, pi,
//   e; operators, tightest first: ^; unary - and +; * /; \; Mod; + -; &;
//   = <> < <= > >=; Not; And; Or; Xor.
// - If c Then ... [ElseIf c Then ...] [Else ...] End If, and If c Then s [Else s]
//   on one line; Select Case v / Case a, b To c, Is > d / Case Else / End Select;
//   For v [As T] = a To b [Step s] ... Next [v]; Do [While|Until c] ... Loop
//   [While|Until c]; While c ... Wend; Exit For, Exit Do, Exit While.
// - Print value: hands the value's text to the print handler.
// - Built-in functions: see BasicBuiltins.h; run-time rules: BasicInterpreter.h.
//
// Use: define the context's properties, set the source, Precompile (optional)
// and Run. Compile errors (every one found, each with the line of the source,
// counted from 1, an error number and a message) go to onCompilerError; a
// run-time error ends the run and goes to onRuntimeError after the run has
// unwound, so that handler may Reset or change the source. Handlers are plain
// callbacks; any of them may be left empty.
class BasicProgram {
  public:
    BasicProgram();
    ~BasicProgram();
    BasicProgram(const BasicProgram&) = delete;
    BasicProgram& operator=(const BasicProgram&) = delete;

    const QString& source() const { return source_; }
    // Discards the compiled form.
    void setSource(const QString& source);

    // The object whose properties the script names; each program has its own.
    BasicContext& context() { return context_; }
    const BasicContext& context() const { return context_; }

    std::function<void(const QString& text)> onPrint;
    std::function<void(const BasicError& error)> onCompilerError;
    std::function<void(const BasicError& error)> onRuntimeError;

    // Compiles the source now unless it is compiled already, reporting every
    // compile error. True when the script compiled.
    bool Precompile();
    // The errors of the last compile.
    const QList<BasicError>& compileErrors() const { return errors_; }

    // Runs the compiled script, compiling it first when needed. A script that
    // does not compile does nothing. True when the run completed; false after a
    // compile or run-time error (or when called from inside its own run).
    bool Run();
    // Discards the compiled form; the next Run compiles again.
    void Reset();

    // The steps a run may take before it is stopped (see BasicInterpreter).
    void setStepLimit(long long steps) { stepLimit_ = steps; }
    long long stepLimit() const { return stepLimit_; }
    long long stepsUsed() const { return stepsUsed_; }
    // The time a run may take, in milliseconds of the given clock (read every
    // few thousand steps), before it is stopped as an endless one is. A run
    // without a clock has no time limit.
    void setTimeLimit(qint64 ms, std::function<qint64()> clock) {
        timeLimitMs_ = ms;
        clock_ = std::move(clock);
    }

    // Compiles a source against a context without running it or keeping it:
    // the errors, none when it compiles.
    static QList<BasicError> check(const QString& source, const BasicContext& context);

  private:
    static std::shared_ptr<BasicUnit> compile(const QString& source, const BasicContext& context,
                                              QList<BasicError>& errors);

    QString source_;
    BasicContext context_;
    std::shared_ptr<BasicUnit> unit_;
    bool compiled_ = false;
    int compiledGeneration_ = 0;
    bool running_ = false;
    QList<BasicError> errors_;
    long long stepLimit_ = BasicLimits::kDefaultStepLimit;
    long long stepsUsed_ = 0;
    qint64 timeLimitMs_ = 0;
    std::function<qint64()> clock_;
};
