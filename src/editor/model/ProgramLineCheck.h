#pragma once

#include "engine/TypedLine.h"

#include <QString>

#include <vector>

// How the program editor names a code cell that the calculator cannot run
// as it is written (Calculator::FaultOf tells which, and why): "1.2.3",
// "1E", "STO", "STO 012", "hello there" are named; "12.5", "STO 05", GTO
// "HYP" are not.
namespace ProgramLineCheck {

using Fault = Calculator::LineFault;

// What names a faulty line to the user, laid out as a script's syntax error
// is: "Error :", "Line = " with the number the code list shows, " => " and
// the code, then what is wrong.
QString message(const QString& lineNumber, const QString& code, Fault fault);

// Several faulty lines in one message (a paste, a commit): "Error :" once,
// then each line as message() names it, a blank line between two, the first
// kNamed of them, and how many more there were. One line is named as
// message() names it.
struct Named {
    QString lineNumber;
    QString code;
    Fault fault;
};
inline constexpr int kNamed = 10;
QString message(const std::vector<Named>& lines);

}  // namespace ProgramLineCheck
