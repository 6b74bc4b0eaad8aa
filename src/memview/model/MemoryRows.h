#pragma once

#include <QString>

class Machine;

// The texts of the memory viewer's rows: the stack, the user flags and the
// data registers as the viewer lists them, and the ALPHA register as its
// field shows it. A number cell shows in the compact display form of the
// current format; a text cell shows its text with the calculator's special
// codes made readable.
namespace MemoryRows {

// A register cell's value: a number cell in the compact display form, any
// other cell its payload (the text between the first separator and the next).
QString valueText(const Machine& m, const QString& cell);

// The stack rows top down: T, Z, Y, X, LAST X.
inline constexpr int kStackRows = 5;
inline constexpr int kStackXRow = 3;
// The stack index row r shows (4 - r): row 0 is T, row 4 LAST X.
int stackIndexOfRow(int row);
// Stack row 0..4 holding cell: "T=" .. "LSTX=" and the value.
QString stackRow(const Machine& m, int row, const QString& cell);

// The user flags 0 to 29: "07= Yes", "07= No".
inline constexpr int kFlagRows = 30;
QString flagRow(int flag, bool set);

// Register j holding cell: "05=", "123=" and the value.
QString registerRow(const Machine& m, int j, const QString& cell);
// A register stands out in bold unless it holds exactly the cleared cell; a
// zero stored in the long form counts as used.
bool registerBold(const QString& cell);

// A number that changes whenever the settings that shape a number's text
// change (format, digits, radix, grouping).
int formatKey(const Machine& m);

}  // namespace MemoryRows
