#include "editor/model/ProgramLineCheck.h"

namespace ProgramLineCheck {

namespace {

// "Line = ", the number, " => ", the code, and on the next line what is
// wrong.
QString named(const QString& lineNumber, const QString& code, Fault fault) {
    return QStringLiteral("Line = ") + lineNumber + QStringLiteral(" => ") + code +
           QLatin1Char('\n') + Calculator::FaultText(code, fault);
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
