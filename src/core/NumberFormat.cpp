#include "core/NumberFormat.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberText.h"

// Placeholder until the display formats are built.
namespace General {

QString FNum(const Machine&, double x, bool) {
    return NumberText::registerForm(x);
}

QString NumBuild(const Machine& m, const QString& cell, bool full) {
    if (!Cell::isNumber(cell)) return QLatin1Char('"') + Cell::payload(cell) + QLatin1Char('"');
    return FNum(m, Cell::value(cell), full);
}

QString EditNumPrep(const Machine&, const QString& cell) {
    return Cell::payload(cell);
}

}  // namespace General
