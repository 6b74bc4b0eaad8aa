#pragma once

#include "basic/BasicContext.h"
#include "basic/BasicError.h"
#include "basic/BasicUnit.h"

#include <QHash>
#include <QList>

#include <vector>

// Resolves every name of a parsed script to a variable slot, a context property
// or a built-in function, and reports what a run must never meet: undeclared
// and twice-declared names, arrays used as values and values as arrays, arrays
// of different types assigned to each other, wrong argument counts, Exit
// outside its loop, For over something other than a numeric variable.
//
// A variable exists from its Dim to the end of the block that holds it; a name
// cannot be declared again while it is visible, nor take a context property's
// name; it may take a built-in function's name, which it then hides.
class BasicChecker {
  public:
    BasicChecker(const BasicContext& context, QList<BasicError>& errors);
    void check(BasicUnit& unit);

  private:
    struct Shape {
        bool ok = true;
        bool isArray = false;
        BasicType type = BasicType::Variant;
    };

    void error(int line, int number, const QString& message);
    void block(BasicBlock& body);
    void statement(BasicStmt& stmt);
    void dim(BasicDimStmt& stmt);
    void assign(BasicAssignStmt& stmt);
    void forLoop(BasicForStmt& stmt);
    void exitStatement(const BasicExitStmt& stmt);
    // Checks a value; an array is accepted only where arrayAllowed.
    Shape expression(BasicExpr& e, bool arrayAllowed = false);
    void scalar(BasicExpr* e);
    // Looks a name up among the variables and properties; false when none.
    bool lookup(const QString& key, BasicRef& ref, Shape& shape) const;
    int declare(const QString& name, const QString& key, BasicType type, bool isArray, int line);

    const BasicContext& context_;
    QList<BasicError>& errors_;
    BasicUnit* unit_ = nullptr;
    std::vector<QHash<QString, int>> scopes_;
    std::vector<BasicExitStmt::Target> loops_;
};
