#pragma once

#include "basic/BasicAst.h"
#include "basic/BasicError.h"
#include "basic/BasicToken.h"

#include <QList>

#include <vector>

// Builds the statement tree from the tokens, one statement per line (a
// single-line If carries one more). Errors are reported with their line and
// parsing goes on with the next line, so one pass finds every error; a block
// left open is reported at the line that opened it. Nesting beyond the limits
// of BasicLimits is an error, never a deep recursion.
class BasicParser {
  public:
    BasicParser(const std::vector<BasicToken>& tokens, QList<BasicError>& errors);
    BasicBlock parse();

  private:
    enum class Closer : unsigned char {
        None,
        EndIf,
        Else,
        ElseIf,
        Case,
        EndSelect,
        Next,
        Loop,
        Wend
    };
    enum class Construct : unsigned char { If, Select, For, Do, While };
    struct LineError {};  // a statement error was reported: skip to the line's end
    struct Abort {};      // parsing cannot usefully go on

    const BasicToken& cur() const { return tokens_[pos_]; }
    const BasicToken& ahead(int n) const;
    void advance();
    void error(int number, const QString& message, int line = -1);
    [[noreturn]] void fail(const QString& message);
    void expect(BasicKeyword keyword, const char* what);
    void expect(BasicSymbol symbol, const char* what);
    void expectEndOfLine();
    void skipLine();

    Closer closerAt() const;
    bool enclosingAccepts(Closer closer) const;
    static bool accepts(Construct construct, Closer closer);
    void consumeCloser();
    void open(Construct construct);

    BasicBlock parseBlock();
    BasicStmtPtr parseStatement();
    BasicStmtPtr parseSimple();
    BasicStmtPtr parseDim();
    BasicStmtPtr parseReDim();
    BasicStmtPtr parseAssign();
    BasicStmtPtr parseIf();
    BasicStmtPtr parseSelect();
    BasicStmtPtr parseFor();
    BasicStmtPtr parseDo();
    void parseDoTest(BasicDoStmt::Test& test, BasicExprPtr& condition);
    BasicStmtPtr parseWhile();
    BasicSelectStmt::Test parseCaseTest();
    BasicType parseType();

    BasicExprPtr parseExpression();
    // The binary operator levels, loosest first.
    enum {
        kXorLevel,
        kOrLevel,
        kAndLevel,
        kComparisonLevel,
        kConcatLevel,
        kAdditiveLevel,
        kModLevel,
        kIntDivideLevel,
        kMultiplicativeLevel
    };
    // The operator of the level at the current token, or None.
    BasicOp binaryOperator(int level) const;
    BasicExprPtr parseBinary(int level);
    BasicExprPtr parseNot();
    BasicExprPtr parseUnary();
    BasicExprPtr parsePower();
    BasicExprPtr parsePowerOperand();
    BasicExprPtr parsePrimary();
    BasicExprPtr makeUnary(BasicOp op, BasicExprPtr operand, int line);
    BasicExprPtr makeBinary(BasicOp op, BasicExprPtr left, BasicExprPtr right, int line);
    BasicExprPtr placeholder(int line) const;

    class Nest;

    const std::vector<BasicToken>& tokens_;
    QList<BasicError>& errors_;
    size_t pos_ = 0;
    int nesting_ = 0;
    std::vector<Construct> open_;
};
