#include "core/Cell.h"

#include "core/NumberText.h"

namespace Cell {

QString zero() {
    return QStringLiteral("r") + kSep + QStringLiteral("+0");
}

QString number(double value) {
    return QStringLiteral("r") + kSep + NumberText::registerForm(value);
}

QString number(const Decimal& value) {
    return QStringLiteral("r") + kSep + value.registerForm();
}

QString text(const QString& payload) {
    return QStringLiteral("t") + kSep + payload;
}

bool isNumber(const QString& cell) {
    return !cell.isEmpty() && cell.at(0) == QLatin1Char('r');
}

namespace {

QStringView payloadView(const QString& cell) {
    const qsizetype sep = cell.indexOf(kSep);
    if (sep >= 0) return QStringView(cell).mid(sep + 1);
    return cell.size() > 2 ? QStringView(cell).mid(2) : QStringView();
}

}  // namespace

QString payload(const QString& cell) {
    return payloadView(cell).toString();
}

double value(const QString& cell) {
    return NumberText::read(payloadView(cell));
}

Decimal decimal(const QString& cell) {
    return Decimal::read(payloadView(cell));
}

}  // namespace Cell
