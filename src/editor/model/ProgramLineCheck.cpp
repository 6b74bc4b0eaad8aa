#include "editor/model/ProgramLineCheck.h"

#include "core/ErrorCode.h"
#include "engine/Dispatch.h"
#include "engine/Errors.h"

namespace ProgramLineCheck {

namespace {

// "Line = ", the number, " => ", the code, and on the next line what is
// wrong.
QString named(const QString& lineNumber, const QString& code, Fault fault) {
    const QString word = Calculator::FunctionWord(code);
    QString what;
    switch (fault) {
        case Fault::Number:
            what = QStringLiteral("Not a number as the calculator's keys enter it");
            break;
        case Fault::Range:
            what = General::ErrorText(ErrorCode::OutOfRange);
            break;
        case Fault::NoOperand:
            what = word + QStringLiteral(" needs its operand");
            break;
        case Fault::Operand:
            what = QStringLiteral("Not an operand that ") + word + QStringLiteral(" takes");
            break;
    }
    return QStringLiteral("Line = ") + lineNumber + QStringLiteral(" => ") + code +
           QLatin1Char('\n') + what;
}

const QString kLead = QStringLiteral("Error :\n");

}  // namespace

QString message(const QString& lineNumber, const QString& code, Fault fault) {
    return kLead + named(lineNumber, code, fault);
}

QString message(const std::vector<Named>& lines) {
    QStringList shown;
    for (size_t i = 0; i < lines.size() && i < size_t(kNamed); ++i)
        shown << named(lines[i].lineNumber, lines[i].code, lines[i].fault);
    // A blank line between two, each line named over two of its own.
    QString text = kLead + shown.join(QStringLiteral("\n\n"));
    if (lines.size() > size_t(kNamed))
        text += QStringLiteral("\n\nand %1 more.").arg(lines.size() - size_t(kNamed));
    return text;
}

}  // namespace ProgramLineCheck
