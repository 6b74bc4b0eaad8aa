#pragma once

#include "basic/BasicContext.h"
#include "basic/BasicError.h"
#include "basic/BasicUnit.h"

#include <QString>

#include <functional>
#include <vector>

// Runs a checked script by walking its tree. The walk is recursive, but only as
// deep as the parser allowed (and guarded again here). Every statement, loop
// pass and a few values evaluated cost a step; texts cost by the characters
// read or made, big arrays and Print cost more (BasicLimits). A run that spends
// its budget stops with the run-time error "Script stopped: too many steps",
// and one that outlasts its time limit with "Script stopped: ..." as well, so
// no script can hang its host.
//
// Semantics beyond the obvious:
// - "+" joins texts when either side is a text, and adds otherwise; "&" always
//   joins. The other arithmetic takes numbers (a text must be a whole number
//   text); "\" divides and keeps the integral part; Mod keeps the sign of the
//   left side. Division by zero, overflow and results that are not numbers are
//   run-time errors, so a script never holds an infinity.
// - Comparisons ignore letter case between texts; a text against a number
//   compares as numbers when the text is a number, else as texts.
// - And, Or, Xor and Not are logical (a number is True when not 0); And and Or
//   skip their right side when the left decides.
// - An index is the integral part of its value; outside 0..UBound it is an error.
// - Dim runs each time it is reached: it gives the variable its initial value
//   (or makes a new array). ReDim keeps the elements that remain and fills new
//   ones with the element type's default; the array stays the same array, so
//   every name bound to it sees the new size.
class BasicInterpreter {
  public:
    using PrintHandler = std::function<void(const QString&)>;

    // What a run may spend: steps, and with a clock (milliseconds from any
    // origin) ms of time from its start.
    struct Budget {
        long long steps = 0;
        qint64 ms = 0;
        std::function<qint64()> clock;
    };

    BasicInterpreter(const BasicUnit& unit, BasicContext& context, PrintHandler print,
                     Budget budget);

    // False with *error filled when the run ended on a run-time error.
    bool run(BasicError* error);
    long long steps() const { return steps_; }

  private:
    enum class Flow : unsigned char { Normal, ExitFor, ExitDo, ExitWhile };
    struct Fault {
        int number;
        QString message;
    };
    class DepthGuard;

    [[noreturn]] void fault(int number, const QString& message = {});
    void charge(long long steps);
    // Charges the characters of a text that is about to be read whole.
    void chargeText(const BasicValue& v);
    BasicVariable& variable(const BasicRef& ref);

    Flow execute(const BasicBlock& block);
    Flow execute(const BasicStmt& stmt);
    void dim(const BasicDimStmt& stmt);
    void reDim(const BasicReDimStmt& stmt);
    void assign(const BasicAssignStmt& stmt);
    Flow forLoop(const BasicForStmt& stmt);
    Flow doLoop(const BasicDoStmt& stmt);
    Flow select(const BasicSelectStmt& stmt);

    BasicValue evaluate(const BasicExpr& e);
    BasicValue call(const BasicExpr& e);
    BasicValue unary(const BasicExpr& e);
    BasicValue binary(const BasicExpr& e);
    BasicValue join(const BasicValue& a, const BasicValue& b);
    int compare(const BasicValue& a, const BasicValue& b);
    bool compareWith(BasicOp op, const BasicValue& a, const BasicValue& b);

    double number(const BasicValue& v);
    bool truth(const BasicValue& v);
    double checked(double r, const QString& what);
    BasicValue convert(const BasicValue& v, BasicType type);
    // An index or bound: the integral part, which must fit 32 bits.
    long long whole(const BasicValue& v);
    BasicArrayPtr makeArray(BasicType type, long long upper);

    const BasicUnit& unit_;
    BasicContext& context_;
    PrintHandler print_;
    Budget budget_;
    qint64 started_ = 0;
    long long steps_ = 0;
    long long nextClockCheck_ = 0;
    int line_ = 0;
    int depth_ = 0;
    int nodes_ = 0;
    std::vector<BasicVariable> locals_;
};
