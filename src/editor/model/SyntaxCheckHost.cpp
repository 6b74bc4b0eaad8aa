/*
 * Precompiles a wrapped script and keeps the first error the compiler hands to a callback, with
 * its line mapped back to the edited text.
 */
#include "editor/model/SyntaxCheckHost.h"

#include "engine/ScriptFunction.h"

SyntaxCheckHost::SyntaxCheckHost() {
    ScriptFunction::DefineContext(RbTest_.context());
    // The callback captures this, so the object must stay at its address.
    RbTest_.onCompilerError = [this](const BasicError& error) {
        PrgOK_ = false;
        if (!first_) first_ = error;
    };
}

bool SyntaxCheckHost::check(const QString& editorText) {
    // Otherwise the callback would keep the previous check's error.
    first_.reset();
    PrgOK_ = true;
    RbTest_.setSource(ScriptFunction::CheckUnit(editorText));
    RbTest_.Precompile();
    // The user reads the line of the text as written, not of the wrapped unit.
    if (first_) first_->line = ScriptFunction::ScriptLine(editorText, first_->line);
    return PrgOK_;
}

QString SyntaxCheckHost::message() const {
    if (!first_) return QStringLiteral("Basic Program Source Code is OK");
    return QStringLiteral("Error :\nLine = ") + QString::number(first_->line) +
           QStringLiteral(" => Error Code = ") + QString::number(first_->number) +
           QLatin1Char('\n') + first_->message;
}
