#pragma once

#include "engine/TypedLine.h"

#include <QString>

#include <vector>

class Machine;

// How the program editor names a code cell that the calculator cannot run
// as it is written (Calculator::FaultOf tells which, and why): "1.2.3",
// "1E", "STO", "STO 012", "hello there" are named; "12.5", "STO 05", GTO
// "HYP" are not.
namespace ProgramLineCheck {

using Fault = Calculator::LineFault;

// What names a faulty line to the user, laid out as a script's syntax error
// is: "Error :", "Line = " with the number the code list shows, " => " and
// the code, then what is wrong, in the words that help mend it
// (Calculator::FaultText with m: for a line not written as the keys record
// it, the line they record).
QString message(const Machine& m, const QString& lineNumber, const QString& code, Fault fault);

// Several faulty lines in one message (a paste, a commit): "Error :" once,
// then each line as message() names it, a blank line between two, every one
// of them (a box shows the first and the whole under Show Details). One line
// is named as message() names it.
struct Named {
    QString lineNumber;
    QString code;
    Fault fault;
};
QString message(const Machine& m, const std::vector<Named>& lines);

}  // namespace ProgramLineCheck
