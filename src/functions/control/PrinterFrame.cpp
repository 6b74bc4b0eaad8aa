/*
 * Sends forced rows to the tape, joining two columns into one text with the cell line separator
 * between them.
 */
#include "functions/control/PrinterFrame.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "printer/model/PrintTape.h"

namespace PrinterFrame {

void print(Machine& m, const QString& left) {
    General::PrintTape(m, left, true);
}

void print(Machine& m, const QString& left, const QString& right) {
    General::PrintTape(m, left + Cell::kLineSep + right, true);
}

}  // namespace PrinterFrame
