#include "core/Cell.h"

#include "core/NumberText.h"

namespace Cell {

QString zero() {
    return QStringLiteral("r") + kSep + QStringLiteral("+0");
}

QString number(double value) {
    return QStringLiteral("r") + kSep + NumberText::registerForm(value);
}

QString text(const QString& payload) {
    return QStringLiteral("t") + kSep + payload;
}

bool isNumber(const QString& cell) {
    return !cell.isEmpty() && cell.at(0) == QLatin1Char('r');
}

QString payload(const QString& cell) {
    const qsizetype sep = cell.indexOf(kSep);
    if (sep >= 0) return cell.mid(sep + 1);
    return cell.size() > 2 ? cell.mid(2) : QString();
}

double value(const QString& cell) {
    return NumberText::read(payload(cell));
}

}  // namespace Cell
