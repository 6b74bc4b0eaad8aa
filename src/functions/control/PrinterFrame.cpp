#include "functions/control/PrinterFrame.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "printer/model/PrintTape.h"

#include <cstdlib>

namespace PrinterFrame {

void print(Machine& m, const QString& left) {
    General::PrintTape(m, left, true);
}

void print(Machine& m, const QString& left, const QString& right) {
    General::PrintTape(m, left + Cell::kLineSep + right, true);
}

QString valueText(const Machine& m, const QString& cell) {
    if (cell.startsWith(QLatin1Char('t')))
        return QLatin1Char('"') + Cell::payload(cell) + QLatin1Char('"');
    return General::NumBuild(m, cell, false);
}

QString threeDigits(int n) {
    const QString digits = QString::number(std::abs(qint64(n))).rightJustified(3, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

}  // namespace PrinterFrame
