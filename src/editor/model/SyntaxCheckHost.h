#pragma once

#include "basic/BasicError.h"
#include "basic/BasicProgram.h"

#include <QString>

#include <optional>

// The editor's syntax check of a script function: a script host of its own
// (RbTest), apart from the one the calculator runs script lines in. It is its
// own context, with the stack, registers, flags and ALPHA properties that the
// script header copies in, so a script may use SR, MR, FL and AR undeclared.
//
// A check compiles the edited text wrapped in the header and footer, never
// runs it and touches no machine state. The line of the first error is the
// line of the edited text (the compiler's own errors in RbTest() count the
// header's lines as well). Only the first error is reported: an unfinished template yields a dozen
// errors that all say the same thing.
class SyntaxCheckHost {
  public:
    SyntaxCheckHost();

    // Compiles the edited text; true (PrgOK) when it compiled.
    bool check(const QString& editorText);

    bool PrgOK() const { return PrgOK_; }
    const std::optional<BasicError>& firstError() const { return first_; }
    // What the check tells the user: "Basic Program Source Code is OK", or
    // the first error's line, number and message on three lines.
    QString message() const;

    const BasicProgram& RbTest() const { return RbTest_; }

  private:
    BasicProgram RbTest_;
    bool PrgOK_ = false;
    std::optional<BasicError> first_;
};
