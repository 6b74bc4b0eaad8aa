/*
 * Builds the viewer's row texts from cells and flags. Stack and register rows share one path that
 * joins label and value: numbers are formatted by the machine's settings, while texts have their
 * special characters substituted. The settings that matter to numbers are also packed into one
 * integer, so a caller can detect a format change with a single comparison.
 */
#include "memview/model/MemoryRows.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"
#include "core/ScreenText.h"

namespace MemoryRows {

QString valueText(const Machine& m, const QString& cell) {
    const QString payload = cell.section(Cell::kSep, 1, 1);
    if (Cell::isNumber(cell)) return General::FNum(m, Decimal::read(payload), true);
    return payload;
}

// There is no range check here; callers pass a row from 0 to 4.
int stackIndexOfRow(int row) {
    return kStackRows - 1 - row;
}

namespace {

// The label, the value, and the screen's characters for a text.
QString labelled(const Machine& m, const QString& label, const QString& cell) {
    // For a text cell the substitution runs over the whole row, label included.
    const QString row = label + valueText(m, cell);
    return Cell::isNumber(cell) ? row : ScreenText::substituted(row);
}

}  // namespace

QString stackRow(const Machine& m, int row, const QString& cell) {
    static const char* const kLabels[kStackRows] = {"T=", "Z=", "Y=", "X=", "LSTX="};
    if (row < 0 || row >= kStackRows) return {};
    return labelled(m, QString::fromLatin1(kLabels[row]), cell);
}

QString flagRow(int flag, bool set) {
    return NumberText::padded(flag, 2) + (set ? QStringLiteral("= Yes") : QStringLiteral("= No"));
}

QString registerRow(const Machine& m, int j, const QString& cell) {
    return labelled(m, NumberText::padded(j, 2) + QLatin1Char('='), cell);
}

bool registerBold(const QString& cell) {
    return cell != Cell::zero();
}

int formatKey(const Machine& m) {
    int key = 0;
    // Each flag becomes one bit, the first listed being the highest. Eight flags give 0 to 255;
    // with only Fix and Eng set the key is 3.
    for (int f : {Flags::DecimalPoint, Flags::Grouping, Flags::Digits8, Flags::Digits4,
                  Flags::Digits2, Flags::Digits1, Flags::Fix, Flags::Eng})
        key = key * 2 + (m.flag(f) ? 1 : 0);
    return key;
}

}  // namespace MemoryRows
