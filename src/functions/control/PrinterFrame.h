#pragma once

#include <QString>

class Machine;

// What the printer functions add to the common frame (functions/Frame.h): the
// forced report rows and the way a report writes registers and numbers.
namespace PrinterFrame {

// One forced row: a left column, or a left and a right column.
void print(Machine& m, const QString& left);
void print(Machine& m, const QString& left, const QString& right);

// A register as a report prints it: text between double quotes, a number in
// the tape form of the current display mode.
QString valueText(const Machine& m, const QString& cell);

// n under the mask "000": at least three digits, the sign before them.
QString threeDigits(int n);

}  // namespace PrinterFrame
