#pragma once

#include "basic/BasicType.h"
#include "basic/BasicValue.h"

#include <QString>

#include <memory>
#include <vector>

// The tree the parser builds and the checker annotates. Expressions are one
// node type with a kind; statements derive from BasicStmt, one struct per kind.
// The parser bounds the depth of every tree, so walking them recursively is safe.

enum class BasicOp : unsigned char {
    None,
    Negate,
    Plus,
    Not,
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDivide,
    Mod,
    Power,
    Concat,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    And,
    Or,
    Xor,
};

// What a name stands for, as the checker resolved it.
struct BasicRef {
    enum class Kind : unsigned char { None, Local, Context, Function };
    Kind kind = Kind::None;
    int index = -1;  // local slot, context property or built-in function
};

struct BasicExpr;
using BasicExprPtr = std::unique_ptr<BasicExpr>;

struct BasicExpr {
    enum class Kind : unsigned char {
        Literal,  // literal
        Name,     // name: a variable, a whole array or a function without arguments
        Index,    // name(args): an array element or a function call
        Unary,    // op args[0]
        Binary,   // args[0] op args[1]
    };

    Kind kind = Kind::Literal;
    BasicOp op = BasicOp::None;
    int line = 0;
    int depth = 1;
    BasicValue literal;
    QString name;  // spelling, for messages
    QString key;   // lower case, for look-up
    std::vector<BasicExprPtr> args;
    BasicRef ref;
};

struct BasicStmt;
using BasicStmtPtr = std::unique_ptr<BasicStmt>;
using BasicBlock = std::vector<BasicStmtPtr>;

struct BasicStmt {
    enum class Kind : unsigned char { Dim, ReDim, Assign, If, Select, For, Do, Exit, Print };

    explicit BasicStmt(Kind k, int l) : kind(k), line(l) {}
    virtual ~BasicStmt() = default;

    Kind kind;
    int line;
};

struct BasicDimStmt : BasicStmt {
    struct Item {
        QString name;
        QString key;
        BasicType type = BasicType::Variant;
        BasicExprPtr upper;  // an array's upper bound; null for a scalar
        BasicExprPtr init;   // a scalar's initial value, or null
        int slot = -1;
    };
    explicit BasicDimStmt(int l) : BasicStmt(Kind::Dim, l) {}
    std::vector<Item> items;
};

struct BasicReDimStmt : BasicStmt {
    struct Item {
        BasicExprPtr target;  // a Name
        BasicExprPtr upper;
    };
    explicit BasicReDimStmt(int l) : BasicStmt(Kind::ReDim, l) {}
    std::vector<Item> items;
};

struct BasicAssignStmt : BasicStmt {
    explicit BasicAssignStmt(int l) : BasicStmt(Kind::Assign, l) {}
    BasicExprPtr target;  // a Name or an Index
    BasicExprPtr value;
    bool wholeArray = false;  // set by the checker
};

struct BasicIfStmt : BasicStmt {
    struct Branch {
        int line = 0;
        BasicExprPtr condition;
        BasicBlock body;
    };
    explicit BasicIfStmt(int l) : BasicStmt(Kind::If, l) {}
    std::vector<Branch> branches;  // If, then each ElseIf
    BasicBlock elseBody;
};

struct BasicSelectStmt : BasicStmt {
    struct Test {
        enum class Kind : unsigned char { Value, Range, Is };
        Kind kind = Kind::Value;
        BasicOp op = BasicOp::Equal;  // for Is
        BasicExprPtr first;
        BasicExprPtr last;  // for a range
    };
    struct Clause {
        int line = 0;
        std::vector<Test> tests;
        BasicBlock body;
    };
    explicit BasicSelectStmt(int l) : BasicStmt(Kind::Select, l) {}
    BasicExprPtr subject;
    std::vector<Clause> clauses;
    bool hasElse = false;
    BasicBlock elseBody;
};

struct BasicForStmt : BasicStmt {
    explicit BasicForStmt(int l) : BasicStmt(Kind::For, l) {}
    BasicExprPtr variable;  // a Name
    bool declares = false;  // For v As Type = ...
    BasicType declaredType = BasicType::Variant;
    int slot = -1;  // the declared variable's slot
    BasicExprPtr from;
    BasicExprPtr to;
    BasicExprPtr step;  // or null
    BasicBlock body;
    QString nextKey;  // the name after Next, if any
    int nextLine = 0;
};

// Do ... Loop and While ... Wend.
struct BasicDoStmt : BasicStmt {
    enum class Test : unsigned char { None, While, Until };
    explicit BasicDoStmt(int l) : BasicStmt(Kind::Do, l) {}
    bool whileWend = false;
    Test preTest = Test::None;
    BasicExprPtr preCondition;
    Test postTest = Test::None;
    BasicExprPtr postCondition;
    int loopLine = 0;
    BasicBlock body;
};

struct BasicExitStmt : BasicStmt {
    enum class Target : unsigned char { For, Do, While };
    explicit BasicExitStmt(int l, Target t) : BasicStmt(Kind::Exit, l), target(t) {}
    Target target;
};

struct BasicPrintStmt : BasicStmt {
    explicit BasicPrintStmt(int l) : BasicStmt(Kind::Print, l) {}
    BasicExprPtr value;  // null: prints an empty text
};
