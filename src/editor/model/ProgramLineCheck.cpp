#include "editor/model/ProgramLineCheck.h"

#include "engine/Dispatch.h"
#include "engine/Entry.h"
#include "engine/Run.h"
#include "engine/TypedLine.h"

namespace ProgramLineCheck {

namespace {

// A number line is sound when it is one the calculator records, as a run
// reads it, and the range test lets it in as it is written.
bool enteredAsWritten(const Machine& m, const QString& code) {
    if (!Calculator::IsKeyedNumberLine(m, code)) return false;
    QString tested = code;
    return Calculator::RangeTestLine(m, tested) == 0 && tested == code;
}

}  // namespace

std::optional<Fault> check(const Machine& m, const QString& code) {
    switch (Calculator::KindOfLine(code)) {
        case Calculator::LineKind::Number:
            if (!enteredAsWritten(m, code)) return Fault::Number;
            return std::nullopt;
        case Calculator::LineKind::Instruction:
            switch (Calculator::TypeInstruction(m, code).typing) {
                case Calculator::Typing::NoOperand:
                    return Fault::NoOperand;
                case Calculator::Typing::Operand:
                    return Fault::Operand;
                default:
                    return std::nullopt;
            }
        default:
            return std::nullopt;
    }
}

QString message(const QString& lineNumber, const QString& code, Fault fault) {
    const QString word = Calculator::FunctionWord(code);
    QString what;
    switch (fault) {
        case Fault::Number:
            what = QStringLiteral("Not a number as the calculator's keys enter it");
            break;
        case Fault::NoOperand:
            what = word + QStringLiteral(" needs its operand");
            break;
        case Fault::Operand:
            what = QStringLiteral("Not an operand that ") + word + QStringLiteral(" takes");
            break;
    }
    return QStringLiteral("Error :\nLine = ") + lineNumber + QStringLiteral(" => ") + code +
           QLatin1Char('\n') + what;
}

}  // namespace ProgramLineCheck
