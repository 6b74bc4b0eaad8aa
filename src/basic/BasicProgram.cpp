/*
 * Takes a script from source text to a finished run. Lexer, parser and checker share one error
 * list, and the unit they yield is cached until a reset, a new source or a change in the context's
 * generation. A run compiles on demand and executes only a unit without errors. Handlers get
 * errors after the state they may alter is settled.
 */
#include "basic/BasicProgram.h"

#include "basic/BasicChecker.h"
#include "basic/BasicInterpreter.h"
#include "basic/BasicLexer.h"
#include "basic/BasicParser.h"
#include "basic/BasicUnit.h"

#include <algorithm>

BasicProgram::BasicProgram() = default;
BasicProgram::~BasicProgram() = default;

void BasicProgram::setSource(const QString& source) {
    source_ = source;
    Reset();
}

void BasicProgram::Reset() {
    unit_.reset();
    compiled_ = false;
    errors_.clear();
}

std::shared_ptr<BasicUnit> BasicProgram::compile(const QString& source, const BasicContext& context,
                                                 QList<BasicError>& errors) {
    const std::vector<BasicToken> tokens = BasicLexer::tokenize(source, errors);
    auto unit = std::make_shared<BasicUnit>();
    unit->body = BasicParser(tokens, errors).parse();
    BasicChecker(context, errors).check(*unit);
    std::stable_sort(errors.begin(), errors.end(),
                     [](const BasicError& a, const BasicError& b) { return a.line < b.line; });
    return unit;
}

QList<BasicError> BasicProgram::check(const QString& source, const BasicContext& context) {
    QList<BasicError> errors;
    compile(source, context, errors);
    return errors;
}

bool BasicProgram::Precompile() {
    if (compiled_ && compiledGeneration_ != context_.generation()) Reset();
    // A failed compile is cached too: later calls return false without reporting its errors again.
    if (compiled_) return errors_.isEmpty();
    errors_.clear();
    unit_ = compile(source_, context_, errors_);
    compiled_ = true;
    compiledGeneration_ = context_.generation();
    if (!errors_.isEmpty()) unit_.reset();
    // A handler may change the source; report from a copy.
    const QList<BasicError> errors = errors_;
    const bool ok = errors.isEmpty();
    if (onCompilerError) {
        for (const BasicError& error : errors)
            onCompilerError(error);
    }
    return ok;
}

bool BasicProgram::Run() {
    if (running_) return false;
    if (!Precompile() || !unit_) return false;
    // Keep the compiled form alive even if a handler resets the program.
    const std::shared_ptr<BasicUnit> unit = unit_;
    running_ = true;
    BasicInterpreter interpreter(*unit, context_, onPrint, {stepLimit_, timeLimitMs_, clock_});
    BasicError error;
    const bool ok = interpreter.run(&error);
    stepsUsed_ = interpreter.steps();
    // Cleared before the error handler is called, so that handler can start a new run.
    running_ = false;
    if (!ok && onRuntimeError) onRuntimeError(error);
    return ok;
}
