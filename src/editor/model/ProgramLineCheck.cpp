#include "editor/model/ProgramLineCheck.h"

#include "core/ProgramEditing.h"
#include "engine/Dispatch.h"
#include "engine/Entry.h"
#include "engine/Run.h"
#include "engine/TypedLine.h"

namespace ProgramLineCheck {

namespace {

// A number line is sound when its keys enter it, the range test lets it in
// as it is, and the line they record is the line as InsertLine keeps it
// written.
bool enteredAsWritten(const Machine& m, const QString& code) {
    std::optional<QString> keyed = Calculator::KeyedNumberLine(m, code);
    if (!keyed || Calculator::RangeTestLine(m, *keyed) != 0) return false;
    // EEX writes the exponent's sign; "1E5" is read as "1E+5" is, shows as
    // it is written and holds what it shows.
    QString written = code;
    const qsizetype e = written.indexOf(QLatin1Char('E'));
    if (e >= 0 && e + 1 < written.size() && written.at(e + 1).isDigit())
        written.insert(e + 1, QLatin1Char('+'));
    return *keyed == ProgramEditing::StoredLine(written);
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
