/*
 * Builds the statement tree by recursive descent over the token list. parse() runs parseBlock(),
 * which calls a statement parser for each statement; those that hold blocks call parseBlock()
 * again and then examine the closer it stopped at. Two exceptions steer recovery: LineError gives
 * up the current line and parsing resumes after it, while Abort ends the whole parse. The stack
 * open_ lists the constructs whose blocks are being read, which tells a stray closer from one that
 * belongs further out. Expressions pass through precedence levels, with limits on both nesting and
 * tree depth.
 */
#include "basic/BasicParser.h"

#include "basic/BasicLimits.h"

#include <algorithm>

namespace {

// Indexed by the numeric value of a Closer, as is the table in openerOf(), so both tables have to
// follow the order of that enum.
QString closerText(int closer) {
    static const char* const kTexts[] = {"",           "End If", "Else", "ElseIf", "Case",
                                         "End Select", "Next",   "Loop", "Wend"};
    return QString::fromLatin1(kTexts[closer]);
}

// The opener a stray closer lacks.
QString openerOf(int closer) {
    static const char* const kTexts[] = {"",    "If", "If",   "If", "Select Case", "Select Case",
                                         "For", "Do", "While"};
    return QString::fromLatin1(kTexts[closer]);
}

}  // namespace

// Counts nested parentheses, arguments and unary operators; too many is an
// error of the line, reported once.
class BasicParser::Nest {
  public:
    explicit Nest(BasicParser& parser) : parser_(parser) {
        if (++parser_.nesting_ > BasicLimits::kMaxParseNesting) {
            // A constructor that throws gets no destructor call, so the count is taken back by
            // hand; otherwise each failure would leave one level fewer for the lines that follow.
            --parser_.nesting_;
            parser_.error(BasicError::TooComplex, QStringLiteral("Expression nested too deeply"));
            throw LineError{};
        }
    }
    ~Nest() { --parser_.nesting_; }
    Nest(const Nest&) = delete;
    Nest& operator=(const Nest&) = delete;

  private:
    BasicParser& parser_;
};

BasicParser::BasicParser(const std::vector<BasicToken>& tokens, QList<BasicError>& errors)
    : tokens_(tokens), errors_(errors) {}

// An Abort leaves the program empty, since the assignment never happens; the reason is then in the
// error list. At this outermost level open_ is empty, so no closer can end parseBlock() and it
// returns only at the end of the source.
BasicBlock BasicParser::parse() {
    BasicBlock program;
    // ahead() computes size() - 1, which would wrap around for an empty list.
    if (tokens_.empty()) return program;
    try {
        program = parseBlock();
    } catch (const Abort&) {
    }
    return program;
}

// Looking past the end yields the last token again, so callers may look ahead without a bounds
// check.
const BasicToken& BasicParser::ahead(int n) const {
    const size_t i = std::min(pos_ + size_t(n), tokens_.size() - 1);
    return tokens_[i];
}

// Stays on EndOfSource however often it is called, so pos_ remains a valid index even when
// recovery skips a line at the end of the source.
void BasicParser::advance() {
    if (cur().type != BasicToken::Type::EndOfSource) ++pos_;
}

// A negative line stands for the line of the current token. Callers reporting an unclosed block
// pass the opener's line, because by then the current token may be far below it.
void BasicParser::error(int number, const QString& message, int line) {
    errors_.append({line < 0 ? cur().line : line, number, message});
    // The limit counts whatever the list already held on entry, not just the parser's own errors.
    // With a limit of 50, the call that appends the 50th entry throws, so code after an error()
    // call may not run.
    if (errors_.size() >= BasicLimits::kMaxErrors) throw Abort{};
}

// Leaves by an exception on every path: Abort from error() if the list is full, LineError
// otherwise. Callers depend on this and go on without a return, for example when they dereference
// a type just checked.
void BasicParser::fail(const QString& message) {
    error(BasicError::Syntax, QStringLiteral("Syntax error: ") + message);
    throw LineError{};
}

void BasicParser::expect(BasicKeyword keyword, const char* what) {
    if (!cur().is(keyword)) fail(QStringLiteral("expected %1").arg(QLatin1String(what)));
    advance();
}

void BasicParser::expect(BasicSymbol symbol, const char* what) {
    if (!cur().is(symbol)) fail(QStringLiteral("expected %1").arg(QLatin1String(what)));
    advance();
}

// Throws before consuming anything, so a handler that calls skipLine() finds the rest of the line
// still there.
void BasicParser::expectEndOfLine() {
    if (!cur().endsStatement()) fail(QStringLiteral("expected the end of the line"));
    advance();
}

// Consumes the terminator too. If the current token already ends the statement, only that token
// goes and the next line stays whole; this is why handlers can call it wherever in the line the
// error arose.
void BasicParser::skipLine() {
    while (!cur().endsStatement())
        advance();
    advance();
}

// --- Blocks ---------------------------------------------------------------

BasicParser::Closer BasicParser::closerAt() const {
    // Only looks and consumes nothing, so several callers can examine the same closer in turn.
    const BasicToken& t = cur();
    if (t.type != BasicToken::Type::Keyword) return Closer::None;
    switch (t.keyword) {
        case BasicKeyword::Else:
            return Closer::Else;
        case BasicKeyword::ElseIf:
            return Closer::ElseIf;
        case BasicKeyword::Case:
            return Closer::Case;
        case BasicKeyword::Next:
            return Closer::Next;
        case BasicKeyword::Loop:
            return Closer::Loop;
        case BasicKeyword::Wend:
            return Closer::Wend;
        case BasicKeyword::End: {
            const BasicToken& n = ahead(1);
            if (n.is(BasicKeyword::If)) return Closer::EndIf;
            if (n.is(BasicKeyword::Select)) return Closer::EndSelect;
            // "End While" is treated as another spelling of Wend.
            if (n.is(BasicKeyword::While)) return Closer::Wend;
            // A lone End is no closer; it goes on to parseSimple(), which rejects it.
            return Closer::None;
        }
        default:
            return Closer::None;
    }
}

// Else, ElseIf and Case count as closers as well, because they end the block being read even
// though the construct itself continues.
bool BasicParser::accepts(Construct construct, Closer closer) {
    switch (construct) {
        case Construct::If:
            return closer == Closer::EndIf || closer == Closer::Else || closer == Closer::ElseIf;
        case Construct::Select:
            return closer == Closer::Case || closer == Closer::EndSelect;
        case Construct::For:
            return closer == Closer::Next;
        case Construct::Do:
            return closer == Closer::Loop;
        case Construct::While:
            return closer == Closer::Wend;
    }
    return false;
}

// Asks all open constructs, not just the innermost. With a For inside an If and its Next
// forgotten, End If ends the For body; parseFor() reports the missing Next, and the same End If
// then closes the If.
bool BasicParser::enclosingAccepts(Closer closer) const {
    return std::any_of(open_.begin(), open_.end(),
                       [closer](Construct c) { return accepts(c, closer); });
}

void BasicParser::consumeCloser() {
    const bool twoWords = cur().is(BasicKeyword::End);  // End If, End Select, End While
    advance();
    if (twoWords) advance();
}

// Each call needs a matching pop_back() in the caller. There is no guard object, so a LineError
// must not escape between the two; the statement parsers catch it themselves in that stretch.
void BasicParser::open(Construct construct) {
    if (open_.size() >= size_t(BasicLimits::kMaxBlockDepth)) {
        error(BasicError::TooComplex, QStringLiteral("Blocks nested too deeply"));
        // Abort rather than LineError: skipping just this line would leave its closer without an
        // opener and cause further errors. Depth 64 is accepted, the 65th block ends the parse.
        throw Abort{};
    }
    open_.push_back(construct);
}

// Stops in front of a closer that an open construct accepts and leaves it unread, so the caller
// has to check whether it is its own. Each turn of the loop consumes at least one token or
// returns, which keeps it from hanging on bad input.
BasicBlock BasicParser::parseBlock() {
    BasicBlock block;
    for (;;) {
        while (cur().type == BasicToken::Type::EndOfLine)
            advance();
        if (cur().type == BasicToken::Type::EndOfSource) return block;
        const Closer closer = closerAt();
        if (closer != Closer::None) {
            if (enclosingAccepts(closer)) return block;
            // No open construct wants this closer, so it is reported and its line dropped;
            // returning here would make the caller believe its block had ended.
            error(BasicError::Unopened, QStringLiteral("%1 without %2")
                                            .arg(closerText(int(closer)), openerOf(int(closer))));
            skipLine();
            continue;
        }
        // A statement that throws is left out of the block, and its neighbours are kept.
        try {
            if (BasicStmtPtr stmt = parseStatement()) block.push_back(std::move(stmt));
        } catch (const LineError&) {
            skipLine();
        }
    }
}

// --- Statements -----------------------------------------------------------

BasicStmtPtr BasicParser::parseStatement() {
    const BasicToken& t = cur();
    if (t.type == BasicToken::Type::Keyword) {
        switch (t.keyword) {
            // The block statements read their own line ends, since they span several lines; for
            // the simple ones that happens below.
            case BasicKeyword::If:
                return parseIf();
            case BasicKeyword::Select:
                return parseSelect();
            case BasicKeyword::For:
                return parseFor();
            case BasicKeyword::Do:
                return parseDo();
            case BasicKeyword::While:
                return parseWhile();
            default:
                break;
        }
    }
    BasicStmtPtr stmt = parseSimple();
    expectEndOfLine();
    return stmt;
}

// The statements that fit on one line, also after Then and Else of a
// single-line If. Leaves the end of the line unread.
BasicStmtPtr BasicParser::parseSimple() {
    const BasicToken& t = cur();
    const int line = t.line;
    // A leading name can only begin an assignment. A call standing alone, such as f(1), therefore
    // fails in parseAssign() for want of "=".
    if (t.type == BasicToken::Type::Name) return parseAssign();
    if (t.type != BasicToken::Type::Keyword) fail(QStringLiteral("expected a statement"));
    switch (t.keyword) {
        case BasicKeyword::Dim:
            return parseDim();
        case BasicKeyword::ReDim:
            return parseReDim();
        case BasicKeyword::Print: {
            advance();
            auto stmt = std::make_unique<BasicPrintStmt>(line);
            // Print without a value leaves the expression null. Else has to stop it too, as in "If
            // a Then Print Else Print 1".
            if (!cur().endsStatement() && !cur().is(BasicKeyword::Else))
                stmt->value = parseExpression();
            return stmt;
        }
        // Records the kind of loop only; whether such a loop surrounds the statement is not
        // examined here.
        case BasicKeyword::Exit: {
            advance();
            BasicExitStmt::Target target = BasicExitStmt::Target::For;
            if (cur().is(BasicKeyword::For)) {
                target = BasicExitStmt::Target::For;
            } else if (cur().is(BasicKeyword::Do)) {
                target = BasicExitStmt::Target::Do;
            } else if (cur().is(BasicKeyword::While)) {
                target = BasicExitStmt::Target::While;
            } else {
                fail(QStringLiteral("expected For, Do or While after Exit"));
            }
            advance();
            return std::make_unique<BasicExitStmt>(line, target);
        }
        default:
            break;
    }
    // If and the other block openers land here when they follow Then or Else, so a single-line If
    // cannot contain another If.
    fail(QStringLiteral("unexpected word at the start of a statement"));
}

// Types arrive as ordinary names, not keywords, and are looked up by their lower-case key; the
// message quotes the spelling in the source.
BasicType BasicParser::parseType() {
    if (cur().type != BasicToken::Type::Name) fail(QStringLiteral("expected a type after As"));
    const auto type = BasicTypes::fromName(cur().key);
    if (!type) fail(QStringLiteral("unknown type %1").arg(cur().text));
    advance();
    return *type;
}

// Items from index untyped onwards still wait for a type. In "Dim a, b As Integer, c" the As
// clause covers items 0 and 1 and sets untyped to 2, so c keeps the default type.
BasicStmtPtr BasicParser::parseDim() {
    auto stmt = std::make_unique<BasicDimStmt>(cur().line);
    advance();
    size_t untyped = 0;  // first item still waiting for its type
    for (;;) {
        if (cur().type != BasicToken::Type::Name) fail(QStringLiteral("expected a name"));
        BasicDimStmt::Item item;
        item.name = cur().text;
        item.key = cur().key;
        advance();
        if (cur().is(BasicSymbol::LeftParen)) {
            advance();
            item.upper = parseExpression();
            if (cur().is(BasicSymbol::Comma)) {
                fail(QStringLiteral("only arrays of one dimension are supported"));
            }
            expect(BasicSymbol::RightParen, ")");
        }
        stmt->items.push_back(std::move(item));
        if (cur().is(BasicKeyword::As)) {
            advance();
            const BasicType type = parseType();
            // "Dim a, b As Integer" gives both names the type.
            for (size_t i = untyped; i < stmt->items.size(); ++i)
                stmt->items[i].type = type;
            untyped = stmt->items.size();
        }
        if (cur().is(BasicSymbol::Equal)) {
            // A non-null upper marks the item as an array.
            if (stmt->items.back().upper) fail(QStringLiteral("an array takes no initial value"));
            advance();
            stmt->items.back().init = parseExpression();
            // An initial value also closes the group: in "Dim a = 1, b As Integer" untyped becomes
            // 1, and only b receives Integer.
            untyped = stmt->items.size();
        }
        if (!cur().is(BasicSymbol::Comma)) break;
        advance();
    }
    return stmt;
}

BasicStmtPtr BasicParser::parseReDim() {
    auto stmt = std::make_unique<BasicReDimStmt>(cur().line);
    advance();
    if (cur().is(BasicKeyword::Preserve)) advance();  // contents are always kept
    for (;;) {
        if (cur().type != BasicToken::Type::Name) fail(QStringLiteral("expected an array name"));
        BasicReDimStmt::Item item;
        // The target is a plain Name node for the array itself; the new bound is kept apart in
        // upper, not as an index of the target.
        item.target = std::make_unique<BasicExpr>();
        item.target->kind = BasicExpr::Kind::Name;
        item.target->line = cur().line;
        item.target->name = cur().text;
        item.target->key = cur().key;
        advance();
        expect(BasicSymbol::LeftParen, "(");
        item.upper = parseExpression();
        if (cur().is(BasicSymbol::Comma)) {
            fail(QStringLiteral("only arrays of one dimension are supported"));
        }
        expect(BasicSymbol::RightParen, ")");
        stmt->items.push_back(std::move(item));
        if (!cur().is(BasicSymbol::Comma)) break;
        advance();
    }
    return stmt;
}

// Only the first "=" assigns, as parseExpression() reads any later one as a comparison: "a = b =
// c" stores in a whether b equals c.
BasicStmtPtr BasicParser::parseAssign() {
    auto stmt = std::make_unique<BasicAssignStmt>(cur().line);
    auto target = std::make_unique<BasicExpr>();
    target->line = cur().line;
    target->name = cur().text;
    target->key = cur().key;
    target->kind = BasicExpr::Kind::Name;
    advance();
    if (cur().is(BasicSymbol::LeftParen)) {
        advance();
        target->kind = BasicExpr::Kind::Index;
        target->args.push_back(parseExpression());
        if (cur().is(BasicSymbol::Comma)) {
            fail(QStringLiteral("only arrays of one dimension are supported"));
        }
        expect(BasicSymbol::RightParen, ")");
    }
    stmt->target = std::move(target);
    expect(BasicSymbol::Equal, "=");
    stmt->value = parseExpression();
    return stmt;
}

// The form is decided after Then: if more follows on the line it is a single-line If, which opens
// no block and needs no End If. A LineError in that form goes up to parseBlock(), which drops the
// whole statement.
BasicStmtPtr BasicParser::parseIf() {
    auto stmt = std::make_unique<BasicIfStmt>(cur().line);
    advance();
    BasicIfStmt::Branch first;
    first.line = stmt->line;
    bool singleLine = false;
    bool broken = false;
    try {
        first.condition = parseExpression();
        expect(BasicKeyword::Then, "Then");
        singleLine = !cur().endsStatement();
    } catch (const LineError&) {
        // Keep the block so that its End If still closes it.
        skipLine();
        // Replaces even a condition that was read correctly, for example when only Then is
        // missing, so that the branch has a non-null condition in each case.
        first.condition = placeholder(stmt->line);
        broken = true;
    }
    if (singleLine) {
        first.body.push_back(parseSimple());
        if (cur().is(BasicKeyword::Else)) {
            advance();
            stmt->elseBody.push_back(parseSimple());
        }
        expectEndOfLine();
        stmt->branches.push_back(std::move(first));
        return stmt;
    }
    // After an intact header the line end is still current. After a broken one skipLine() has
    // already taken it, and another step would lose the first token of the body.
    if (!broken) advance();
    stmt->branches.push_back(std::move(first));
    open(Construct::If);
    stmt->branches.back().body = parseBlock();
    bool seenElse = false;
    for (;;) {
        // parseBlock() has stopped at a closer that some open construct accepts or at the end of
        // the source; each turn handles one such stop.
        const Closer closer = closerAt();
        if (closer == Closer::EndIf) {
            consumeCloser();
            open_.pop_back();
            try {
                expectEndOfLine();
            } catch (const LineError&) {
                skipLine();
            }
            return stmt;
        }
        if (closer == Closer::ElseIf && !seenElse) {
            BasicIfStmt::Branch branch;
            branch.line = cur().line;
            advance();
            try {
                branch.condition = parseExpression();
                expect(BasicKeyword::Then, "Then");
                expectEndOfLine();
            } catch (const LineError&) {
                // The branch is kept with a placeholder, so its body is still parsed and the
                // following Else or End If finds its If.
                skipLine();
                branch.condition = placeholder(branch.line);
            }
            branch.body = parseBlock();
            stmt->branches.push_back(std::move(branch));
            continue;
        }
        if (closer == Closer::Else && !seenElse) {
            seenElse = true;
            advance();
            try {
                expectEndOfLine();
            } catch (const LineError&) {
                skipLine();
            }
            stmt->elseBody = parseBlock();
            continue;
        }
        // A second Else, or an ElseIf after Else, is an error, but its statements are appended to
        // the Else body so that they stay in the tree.
        if (closer == Closer::Else || closer == Closer::ElseIf) {
            error(BasicError::Syntax,
                  QStringLiteral("Syntax error: %1 after Else").arg(closerText(int(closer))));
            skipLine();
            BasicBlock more = parseBlock();
            for (auto& s : more)
                stmt->elseBody.push_back(std::move(s));
            continue;
        }
        // The closer belongs to an outer construct or the source has ended. It is left unread for
        // the outer parser, and the error names the line of the If.
        error(BasicError::Unclosed, QStringLiteral("If without End If"), stmt->line);
        open_.pop_back();
        return stmt;
    }
}

// Reads one of three forms: "Is >= 10", a range such as "1 To 5", or a single value. The commas
// between tests are left to parseSelect().
BasicSelectStmt::Test BasicParser::parseCaseTest() {
    BasicSelectStmt::Test test;
    if (cur().is(BasicKeyword::Is)) {
        advance();
        static constexpr struct {
            BasicSymbol symbol;
            BasicOp op;
        } kOps[] = {{BasicSymbol::Equal, BasicOp::Equal},
                    {BasicSymbol::NotEqual, BasicOp::NotEqual},
                    {BasicSymbol::Less, BasicOp::Less},
                    {BasicSymbol::LessEqual, BasicOp::LessEqual},
                    {BasicSymbol::Greater, BasicOp::Greater},
                    {BasicSymbol::GreaterEqual, BasicOp::GreaterEqual}};
        test.kind = BasicSelectStmt::Test::Kind::Is;
        // None serves as the sign that no entry of the table matched.
        test.op = BasicOp::None;
        for (const auto& entry : kOps) {
            if (cur().is(entry.symbol)) test.op = entry.op;
        }
        if (test.op == BasicOp::None) fail(QStringLiteral("expected a comparison after Is"));
        advance();
        test.first = parseExpression();
        return test;
    }
    test.first = parseExpression();
    if (cur().is(BasicKeyword::To)) {
        advance();
        test.kind = BasicSelectStmt::Test::Kind::Range;
        test.last = parseExpression();
    }
    return test;
}

// As in parseIf(), a damaged header does not discard the construct; the clauses are parsed so that
// End Select still has its partner.
BasicStmtPtr BasicParser::parseSelect() {
    auto stmt = std::make_unique<BasicSelectStmt>(cur().line);
    advance();
    try {
        expect(BasicKeyword::Case, "Case after Select");
        stmt->subject = parseExpression();
        expectEndOfLine();
    } catch (const LineError&) {
        skipLine();
        // If the subject was read and only the rest of the line is wrong, it is kept; the
        // placeholder fills in when there is none.
        if (!stmt->subject) stmt->subject = placeholder(stmt->line);
    }
    open(Construct::Select);
    // No statement may stand between the header and the first Case. Those found are reported once,
    // at the first of them, and left out of the tree.
    BasicBlock stray = parseBlock();
    if (!stray.empty()) {
        error(BasicError::Syntax, QStringLiteral("Syntax error: statement before the first Case"),
              stray.front()->line);
    }
    for (;;) {
        const Closer closer = closerAt();
        if (closer == Closer::EndSelect) {
            consumeCloser();
            open_.pop_back();
            try {
                expectEndOfLine();
            } catch (const LineError&) {
                skipLine();
            }
            return stmt;
        }
        if (closer != Closer::Case) {
            error(BasicError::Unclosed, QStringLiteral("Select Case without End Select"),
                  stmt->line);
            open_.pop_back();
            return stmt;
        }
        const int line = cur().line;
        advance();
        if (cur().is(BasicKeyword::Else)) {
            advance();
            // Reported without a throw, so parsing continues and the second body is added to the
            // first.
            if (stmt->hasElse)
                error(BasicError::Syntax, QStringLiteral("Syntax error: second Case Else"));
            stmt->hasElse = true;
            try {
                expectEndOfLine();
            } catch (const LineError&) {
                skipLine();
            }
            BasicBlock body = parseBlock();
            for (auto& s : body)
                stmt->elseBody.push_back(std::move(s));
            continue;
        }
        BasicSelectStmt::Clause clause;
        clause.line = line;
        try {
            // Throwing inside the try block sends this case down the same path as a malformed
            // test: the clause stays, with its body but without tests.
            if (stmt->hasElse) fail(QStringLiteral("Case after Case Else"));
            for (;;) {
                clause.tests.push_back(parseCaseTest());
                if (!cur().is(BasicSymbol::Comma)) break;
                advance();
            }
            expectEndOfLine();
        } catch (const LineError&) {
            skipLine();
            clause.tests.clear();
        }
        clause.body = parseBlock();
        stmt->clauses.push_back(std::move(clause));
    }
}

// A null step means that no Step was written. The body is parsed even when the header is broken,
// so that its own errors are found and its Next is consumed.
BasicStmtPtr BasicParser::parseFor() {
    auto stmt = std::make_unique<BasicForStmt>(cur().line);
    advance();
    try {
        if (cur().type != BasicToken::Type::Name) fail(QStringLiteral("expected a loop variable"));
        auto variable = std::make_unique<BasicExpr>();
        variable->kind = BasicExpr::Kind::Name;
        variable->line = cur().line;
        variable->name = cur().text;
        variable->key = cur().key;
        stmt->variable = std::move(variable);
        advance();
        if (cur().is(BasicKeyword::As)) {
            advance();
            stmt->declares = true;
            stmt->declaredType = parseType();
        }
        expect(BasicSymbol::Equal, "=");
        stmt->from = parseExpression();
        expect(BasicKeyword::To, "To");
        stmt->to = parseExpression();
        if (cur().is(BasicKeyword::Step)) {
            advance();
            stmt->step = parseExpression();
        }
        expectEndOfLine();
    } catch (const LineError&) {
        skipLine();
        stmt->variable.reset();  // the checker leaves a broken header alone
    }
    open(Construct::For);
    stmt->body = parseBlock();
    // Popped before the closer is examined, which is safe because parseBlock() has already stopped
    // at it.
    open_.pop_back();
    if (closerAt() != Closer::Next) {
        error(BasicError::Unclosed, QStringLiteral("For without Next"), stmt->line);
        return stmt;
    }
    stmt->nextLine = cur().line;
    advance();
    try {
        // The name after Next is optional and merely stored. Just one is read, so "Next i, j"
        // fails at the comma.
        if (cur().type == BasicToken::Type::Name) {
            stmt->nextKey = cur().key;
            advance();
        }
        expectEndOfLine();
    } catch (const LineError&) {
        skipLine();
    }
    return stmt;
}

// The optional "While c" or "Until c" after Do or Loop, then the line's end.
void BasicParser::parseDoTest(BasicDoStmt::Test& test, BasicExprPtr& condition) {
    try {
        if (cur().is(BasicKeyword::While) || cur().is(BasicKeyword::Until)) {
            test =
                cur().is(BasicKeyword::While) ? BasicDoStmt::Test::While : BasicDoStmt::Test::Until;
            advance();
            condition = parseExpression();
        }
        expectEndOfLine();
    } catch (const LineError&) {
        skipLine();
        // Test and condition are reset together; a While or Until left with a null condition would
        // be an inconsistent pair.
        test = BasicDoStmt::Test::None;
        condition.reset();
    }
}

// Both ends go through parseDoTest(), so a test may stand after Do, after Loop, after both or
// after neither.
BasicStmtPtr BasicParser::parseDo() {
    auto stmt = std::make_unique<BasicDoStmt>(cur().line);
    advance();
    parseDoTest(stmt->preTest, stmt->preCondition);
    open(Construct::Do);
    stmt->body = parseBlock();
    open_.pop_back();
    if (closerAt() != Closer::Loop) {
        error(BasicError::Unclosed, QStringLiteral("Do without Loop"), stmt->line);
        return stmt;
    }
    stmt->loopLine = cur().line;
    advance();
    parseDoTest(stmt->postTest, stmt->postCondition);
    return stmt;
}

// Shares BasicDoStmt with Do loops: the condition becomes a While test before the body, and
// whileWend tells the two apart.
BasicStmtPtr BasicParser::parseWhile() {
    auto stmt = std::make_unique<BasicDoStmt>(cur().line);
    stmt->whileWend = true;
    stmt->preTest = BasicDoStmt::Test::While;
    advance();
    try {
        stmt->preCondition = parseExpression();
        expectEndOfLine();
    } catch (const LineError&) {
        skipLine();
        // preTest remains While, so the condition may not be null; a false literal takes its
        // place.
        stmt->preCondition = placeholder(stmt->line);
    }
    open(Construct::While);
    stmt->body = parseBlock();
    open_.pop_back();
    if (closerAt() != Closer::Wend) {
        error(BasicError::Unclosed, QStringLiteral("While without Wend"), stmt->line);
        return stmt;
    }
    stmt->loopLine = cur().line;
    consumeCloser();
    try {
        expectEndOfLine();
    } catch (const LineError&) {
        skipLine();
    }
    return stmt;
}

// --- Expressions ----------------------------------------------------------

BasicExprPtr BasicParser::placeholder(int line) const {
    // kind keeps its default, just as for the literals made in parsePrimary().
    auto e = std::make_unique<BasicExpr>();
    e->line = line;
    e->literal = BasicValue::boolean(false);
    return e;
}

// The node is one level deeper than its operand. The depth has to be read before the operand is
// moved into args, as the pointer is null afterwards.
BasicExprPtr BasicParser::makeUnary(BasicOp op, BasicExprPtr operand, int line) {
    auto e = std::make_unique<BasicExpr>();
    e->kind = BasicExpr::Kind::Unary;
    e->op = op;
    e->line = line;
    e->depth = operand->depth + 1;
    e->args.push_back(std::move(operand));
    if (e->depth > BasicLimits::kMaxExpressionDepth) {
        error(BasicError::TooComplex, QStringLiteral("Expression too complex"));
        throw LineError{};
    }
    return e;
}

BasicExprPtr BasicParser::makeBinary(BasicOp op, BasicExprPtr left, BasicExprPtr right, int line) {
    auto e = std::make_unique<BasicExpr>();
    e->kind = BasicExpr::Kind::Binary;
    e->op = op;
    e->line = line;
    // The deeper side counts: depths 3 and 1 give 4. Both are read before the moves below.
    e->depth = std::max(left->depth, right->depth) + 1;
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    // Long chains are built in a loop and so escape the nesting count, yet each operator makes the
    // tree one level deeper on the left. This limit catches them: a tree of depth 400 passes, 401
    // is an error.
    if (e->depth > BasicLimits::kMaxExpressionDepth) {
        error(BasicError::TooComplex, QStringLiteral("Expression too complex"));
        throw LineError{};
    }
    return e;
}

// Entry point for whole expressions, including those in parentheses and argument lists, so each
// pair of parentheses costs one nesting level: "((1))" holds three at its deepest point.
BasicExprPtr BasicParser::parseExpression() {
    Nest nest(*this);
    return parseBinary(kXorLevel);
}

// Reports only operators of the level asked for. An operator of another level gives None, which
// ends the loop in parseBinary() and hands the token back to a looser level.
BasicOp BasicParser::binaryOperator(int level) const {
    const BasicToken& t = cur();
    switch (level) {
        case kXorLevel:
            return t.is(BasicKeyword::Xor) ? BasicOp::Xor : BasicOp::None;
        case kOrLevel:
            return t.is(BasicKeyword::Or) ? BasicOp::Or : BasicOp::None;
        case kAndLevel:
            return t.is(BasicKeyword::And) ? BasicOp::And : BasicOp::None;
        case kComparisonLevel:
            if (t.is(BasicSymbol::Equal)) return BasicOp::Equal;
            if (t.is(BasicSymbol::NotEqual)) return BasicOp::NotEqual;
            if (t.is(BasicSymbol::Less)) return BasicOp::Less;
            if (t.is(BasicSymbol::LessEqual)) return BasicOp::LessEqual;
            if (t.is(BasicSymbol::Greater)) return BasicOp::Greater;
            if (t.is(BasicSymbol::GreaterEqual)) return BasicOp::GreaterEqual;
            return BasicOp::None;
        case kConcatLevel:
            return t.is(BasicSymbol::Ampersand) ? BasicOp::Concat : BasicOp::None;
        case kAdditiveLevel:
            if (t.is(BasicSymbol::Plus)) return BasicOp::Add;
            if (t.is(BasicSymbol::Minus)) return BasicOp::Subtract;
            return BasicOp::None;
        case kModLevel:
            return t.is(BasicKeyword::Mod) ? BasicOp::Mod : BasicOp::None;
        case kIntDivideLevel:
            return t.is(BasicSymbol::Backslash) ? BasicOp::IntDivide : BasicOp::None;
        case kMultiplicativeLevel:
            if (t.is(BasicSymbol::Star)) return BasicOp::Multiply;
            if (t.is(BasicSymbol::Slash)) return BasicOp::Divide;
            return BasicOp::None;
        default:
            return BasicOp::None;
    }
}

// Each level takes its operands from the next tighter one, so the level constants must be
// consecutive and run from the loosest to the tightest. In "2 + 3 * 4" the product is formed
// first, as the right operand of the sum.
BasicExprPtr BasicParser::parseBinary(int level) {
    if (level > kMultiplicativeLevel) return parseUnary();
    // Not binds looser than the comparisons and tighter than And.
    const auto operand = [&] { return level == kAndLevel ? parseNot() : parseBinary(level + 1); };
    BasicExprPtr left = operand();
    // Looping instead of recursing makes operators of one level group from the left: "10 - 4 - 3"
    // becomes (10 - 4) - 3, which is 3.
    for (BasicOp op = binaryOperator(level); op != BasicOp::None; op = binaryOperator(level)) {
        const int line = cur().line;
        advance();
        left = makeBinary(op, std::move(left), operand(), line);
    }
    return left;
}

// "Not a = b And c" reads as (Not (a = b)) And c. Since Not is recognised only at this level, "a =
// Not b" is an error unless parentheses surround the Not.
BasicExprPtr BasicParser::parseNot() {
    if (!cur().is(BasicKeyword::Not)) return parseBinary(kComparisonLevel);
    const int line = cur().line;
    advance();
    // Repeated Not recurses without passing through parseExpression(), so it has to be counted
    // separately.
    Nest nest(*this);
    return makeUnary(BasicOp::Not, parseNot(), line);
}

// The sign applies to a whole power, because the recursion ends in parsePower(). As the operand of
// "*" and "/" comes from here, "2 * -3" needs no parentheses.
BasicExprPtr BasicParser::parseUnary() {
    if (!cur().is(BasicSymbol::Minus) && !cur().is(BasicSymbol::Plus)) return parsePower();
    const BasicOp op = cur().is(BasicSymbol::Minus) ? BasicOp::Negate : BasicOp::Plus;
    const int line = cur().line;
    advance();
    Nest nest(*this);
    return makeUnary(op, parseUnary(), line);
}

// "^" binds tighter than a sign before it (-2^2 is -4) and takes a signed
// exponent (2^-1); a chain is read from the left.
BasicExprPtr BasicParser::parsePower() {
    BasicExprPtr left = parsePrimary();
    // Each turn makes the result so far the base of the next power: 2^3^2 is (2^3)^2, which is 64
    // and not 512.
    while (cur().is(BasicSymbol::Caret)) {
        const int line = cur().line;
        advance();
        left = makeBinary(BasicOp::Power, std::move(left), parsePowerOperand(), line);
    }
    return left;
}

// Ends in parsePrimary(), not parsePower(), so a signed exponent does not take in the next "^":
// 2^-3^2 is (2^-3)^2.
BasicExprPtr BasicParser::parsePowerOperand() {
    if (!cur().is(BasicSymbol::Minus) && !cur().is(BasicSymbol::Plus)) return parsePrimary();
    const BasicOp op = cur().is(BasicSymbol::Minus) ? BasicOp::Negate : BasicOp::Plus;
    const int line = cur().line;
    advance();
    Nest nest(*this);
    return makeUnary(op, parsePowerOperand(), line);
}

BasicExprPtr BasicParser::parsePrimary() {
    const BasicToken& t = cur();
    auto e = std::make_unique<BasicExpr>();
    e->line = t.line;
    switch (t.type) {
        case BasicToken::Type::Number:
            e->literal = BasicValue::number(t.number);
            advance();
            return e;
        case BasicToken::Type::String:
            e->literal = BasicValue::string(t.text);
            advance();
            return e;
        case BasicToken::Type::Keyword:
            if (t.keyword == BasicKeyword::True || t.keyword == BasicKeyword::False) {
                e->literal = BasicValue::boolean(t.keyword == BasicKeyword::True);
                advance();
                return e;
            }
            break;
        case BasicToken::Type::Name: {
            e->kind = BasicExpr::Kind::Name;
            e->name = t.text;
            e->key = t.key;
            advance();
            if (!cur().is(BasicSymbol::LeftParen)) return e;
            advance();
            // Array elements and function calls look alike here, and both become Index nodes. f()
            // gives one without arguments, whereas f alone stays a Name.
            e->kind = BasicExpr::Kind::Index;
            if (!cur().is(BasicSymbol::RightParen)) {
                for (;;) {
                    BasicExprPtr arg = parseExpression();
                    // The node sits one level above its deepest argument, so nested calls count
                    // towards the same depth limit as operators.
                    e->depth = std::max(e->depth, arg->depth + 1);
                    e->args.push_back(std::move(arg));
                    if (!cur().is(BasicSymbol::Comma)) break;
                    advance();
                }
            }
            expect(BasicSymbol::RightParen, ")");
            if (e->depth > BasicLimits::kMaxExpressionDepth) {
                error(BasicError::TooComplex, QStringLiteral("Expression too complex"));
                throw LineError{};
            }
            return e;
        }
        case BasicToken::Type::Symbol:
            if (t.symbol == BasicSymbol::LeftParen) {
                advance();
                BasicExprPtr inner = parseExpression();
                expect(BasicSymbol::RightParen, ")");
                // Parentheses leave no node of their own; the grouping survives in the shape of
                // the tree.
                return inner;
            }
            break;
        default:
            break;
    }
    // The offending token is still unread, so if it is the line end, skipLine() takes just that
    // and not the following line.
    fail(QStringLiteral("expected a value"));
}
