#include "editor/model/ProgramLineCheck.h"

namespace ProgramLineCheck {

namespace {

// "Line = ", the number, " => ", the code, and on the next line what is
// wrong.
QString named(const Machine& m, const QString& lineNumber, const QString& code, Fault fault) {
    return QStringLiteral("Line = ") + lineNumber + QStringLiteral(" => ") + code +
           QLatin1Char('\n') + Calculator::FaultText(m, code, fault);
}

const QString kLead = QStringLiteral("Error :\n");

}  // namespace

QString message(const Machine& m, const QString& lineNumber, const QString& code, Fault fault) {
    return kLead + named(m, lineNumber, code, fault);
}

QString message(const Machine& m, const std::vector<Named>& lines) {
    QStringList shown;
    shown.reserve(qsizetype(lines.size()));
    for (const Named& line : lines)
        shown << named(m, line.lineNumber, line.code, line.fault);
    // A blank line between two, each line named over two of its own.
    return kLead + shown.join(QStringLiteral("\n\n"));
}

}  // namespace ProgramLineCheck
