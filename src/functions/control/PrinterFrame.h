#pragma once

#include <QString>

class Machine;

// What the printer functions add to the common frame (functions/Frame.h): the
// forced report rows, printed whether trace mode is on or not. Registers are
// written as every tape line writes them (General::NumBuild).
namespace PrinterFrame {

// One forced row: a left column, or a left and a right column.
void print(Machine& m, const QString& left);
void print(Machine& m, const QString& left, const QString& right);

}  // namespace PrinterFrame
