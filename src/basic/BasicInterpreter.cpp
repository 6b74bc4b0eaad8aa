/*
 * Walks the tree of a parsed script and carries it out directly. run() executes the body block;
 * statements call evaluate() for their expressions and return a Flow, which travels up through
 * blocks until the loop it names takes it. A run-time error anywhere is thrown as a Fault and ends
 * in run(), which pairs it with line_, so line_ has to be set before any work that may fail.
 * Everything draws on one step count through charge(), which also looks at the clock. Variables
 * are found through variable(), either among the locals held here or in the shared context.
 */
#include "basic/BasicInterpreter.h"

#include "basic/BasicBuiltins.h"
#include "basic/BasicConvert.h"
#include "basic/BasicLimits.h"

#include <cmath>
#include <limits>

namespace {

// Used by run() for a Fault thrown without a message of its own. Numbers not listed, compile
// errors among them, get the general text.
QString defaultMessage(int number) {
    switch (number) {
        case BasicError::RunTypeMismatch:
            return QStringLiteral("Type mismatch");
        case BasicError::OutOfBounds:
            return QStringLiteral("Index out of bounds");
        case BasicError::DivisionByZero:
            return QStringLiteral("Division by zero");
        case BasicError::Overflow:
            return QStringLiteral("Overflow");
        case BasicError::InvalidArgument:
            return QStringLiteral("Invalid argument");
        case BasicError::ArrayTooLarge:
            return QStringLiteral("Array too large (at most %1 elements)")
                .arg(BasicLimits::kMaxArrayElements);
        case BasicError::StringTooLong:
            return QStringLiteral("Text too long (at most %1 characters)")
                .arg(BasicLimits::kMaxStringLength);
        case BasicError::TooManySteps:
            return QStringLiteral("Script stopped: too many steps");
        case BasicError::NestedTooDeeply:
            return QStringLiteral("Expression nested too deeply");
        default:
            return QStringLiteral("Run-time error");
    }
}

// A value as it may appear in a message: texts quoted and cut short.
QString shown(const BasicValue& v) {
    // Only texts are quoted, so a message can tell the text "12" from the number 12. The cut
    // counts 20 characters before the dots: a text of 25 shows its first 20 and "...", one of
    // exactly 20 is shown whole.
    if (!v.isString()) return v.toText();
    QString text = v.asString();
    if (text.size() > 20) text = text.left(20) + QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The operator's sign for the messages of checked(), such as "Overflow in *". Operators that never
// reach checked() need no entry and give an empty text.
const char* opText(BasicOp op) {
    switch (op) {
        case BasicOp::Negate:
            return "-";
        case BasicOp::Subtract:
            return "-";
        case BasicOp::Add:
            return "+";
        case BasicOp::Multiply:
            return "*";
        case BasicOp::Divide:
            return "/";
        case BasicOp::IntDivide:
            return "\\";
        case BasicOp::Mod:
            return "Mod";
        case BasicOp::Power:
            return "^";
        default:
            return "";
    }
}

}  // namespace

// Counts nested evaluate() calls for as long as it lives. Because the destructor does the counting
// down, the depth is also right after a Fault unwinds through many levels.
class BasicInterpreter::DepthGuard {
  public:
    explicit DepthGuard(BasicInterpreter& interpreter) : interpreter_(interpreter) {
        if (++interpreter_.depth_ > BasicLimits::kMaxEvalDepth) {
            // The destructor does not run for an object whose constructor throws, so the count
            // must be taken back here before the fault.
            --interpreter_.depth_;
            interpreter_.fault(BasicError::NestedTooDeeply);
        }
    }
    ~DepthGuard() { --interpreter_.depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

  private:
    BasicInterpreter& interpreter_;
};

// Prepares everything a run needs: the time origin, the first clock check and this interpreter's
// own copy of the unit's locals. run() resets none of it, so steps spent and values stored stay
// with the object.
BasicInterpreter::BasicInterpreter(const BasicUnit& unit, BasicContext& context, PrintHandler print,
                                   Budget budget)
    : unit_(unit), context_(context), print_(std::move(print)), budget_(std::move(budget)) {
    if (budget_.clock) {
        started_ = budget_.clock();
        nextClockCheck_ = BasicLimits::kStepsPerClockCheck;
    } else {
        // Without a clock the next check lies beyond any step count, so charge() returns before it
        // would call the empty budget_.clock, which would throw std::bad_function_call.
        nextClockCheck_ = std::numeric_limits<long long>::max();
    }
    locals_ = unit.locals;
    for (BasicVariable& var : locals_) {
        if (var.isArray) {
            // Copying the unit's variables would copy only the pointer to an array, so each
            // interpreter makes its own. It also means ReDim, UBound and indexing can dereference
            // the pointer before any Dim has run.
            var.array = std::make_shared<BasicArray>();
            var.array->elementType = var.type;
        } else {
            var.value = BasicConvert::defaultFor(var.type);
        }
    }
}

// Only a Fault is turned into a result; another exception, such as a failed allocation, passes
// through to the caller. error may be null when only success or failure matters. Whatever the
// script stored or printed before the fault stays done.
bool BasicInterpreter::run(BasicError* error) {
    try {
        execute(unit_.body);
        return true;
    } catch (const Fault& f) {
        if (error)
            *error = {line_, f.number, f.message.isEmpty() ? defaultMessage(f.number) : f.message};
        return false;
    }
}

// Ends the run by unwinding to run(). It never returns, and callers rely on that: the code after a
// failed check assumes the check held.
void BasicInterpreter::fault(int number, const QString& message) {
    throw Fault{number, message};
}

// Adds the steps first and then compares, so a budget of 100 lets the 100th step pass and stops at
// the 101st. Call it before the costly work it pays for wherever the cost is known ahead, or the
// work is done even when the budget is spent.
void BasicInterpreter::charge(long long steps) {
    steps_ += steps;
    if (steps_ > budget_.steps) fault(BasicError::TooManySteps);
    if (steps_ < nextClockCheck_) return;
    // The next check is counted from the present total, not from the last limit, so one large
    // charge leads to one clock reading and not to several in a row.
    nextClockCheck_ = steps_ + BasicLimits::kStepsPerClockCheck;
    if (budget_.clock() - started_ > budget_.ms) {
        fault(BasicError::TooManySteps,
              QStringLiteral("Script stopped: ran longer than %1 ms").arg(budget_.ms));
    }
}

void BasicInterpreter::chargeText(const BasicValue& v) {
    // The division drops the remainder, so a text shorter than kCharsPerStep costs nothing here.
    if (v.isString()) charge(v.asString().size() / BasicLimits::kCharsPerStep);
}

// Every kind but Local goes to the context, so references of kind Function must be handled before,
// as evaluate() does. References into locals_ stay valid because the vector keeps its size after
// the constructor.
BasicVariable& BasicInterpreter::variable(const BasicRef& ref) {
    return ref.kind == BasicRef::Kind::Local ? locals_[size_t(ref.index)] : context_.at(ref.index);
}

// --- Statements -----------------------------------------------------------

BasicInterpreter::Flow BasicInterpreter::execute(const BasicBlock& block) {
    for (const BasicStmtPtr& stmt : block) {
        const Flow flow = execute(*stmt);
        // An exit skips the rest of the block and is handed on unchanged; If and Select pass it on
        // in the same way, so it reaches the enclosing loop from any depth.
        if (flow != Flow::Normal) return flow;
    }
    return Flow::Normal;
}

BasicInterpreter::Flow BasicInterpreter::execute(const BasicStmt& stmt) {
    // Set before the charge, so that running out of steps is reported at the statement that could
    // not start.
    line_ = stmt.line;
    charge(1);
    switch (stmt.kind) {
        case BasicStmt::Kind::Dim:
            dim(static_cast<const BasicDimStmt&>(stmt));
            break;
        case BasicStmt::Kind::ReDim:
            reDim(static_cast<const BasicReDimStmt&>(stmt));
            break;
        case BasicStmt::Kind::Assign:
            assign(static_cast<const BasicAssignStmt&>(stmt));
            break;
        case BasicStmt::Kind::If: {
            const auto& s = static_cast<const BasicIfStmt&>(stmt);
            for (const auto& branch : s.branches) {
                // Each condition may stand on a line of its own, and a fault in it should name
                // that line, not the line where the If began. Conditions after the first true one
                // are not evaluated.
                line_ = branch.line;
                if (truth(evaluate(*branch.condition))) return execute(branch.body);
            }
            return execute(s.elseBody);
        }
        case BasicStmt::Kind::Select:
            return select(static_cast<const BasicSelectStmt&>(stmt));
        case BasicStmt::Kind::For:
            return forLoop(static_cast<const BasicForStmt&>(stmt));
        case BasicStmt::Kind::Do:
            return doLoop(static_cast<const BasicDoStmt&>(stmt));
        case BasicStmt::Kind::Exit:
            switch (static_cast<const BasicExitStmt&>(stmt).target) {
                case BasicExitStmt::Target::For:
                    return Flow::ExitFor;
                case BasicExitStmt::Target::Do:
                    return Flow::ExitDo;
                case BasicExitStmt::Target::While:
                    return Flow::ExitWhile;
            }
            break;
        case BasicStmt::Kind::Print: {
            const auto& s = static_cast<const BasicPrintStmt&>(stmt);
            const QString text = s.value ? evaluate(*s.value).toText() : QString();
            // Paid before the handler is called, so a text that exceeds the budget is never
            // delivered. A Print without a value hands over an empty text, and the cost is the
            // same when there is no handler.
            charge(BasicLimits::kPrintSteps + text.size() / BasicLimits::kCharsPerStep);
            if (print_) print_(text);
            break;
        }
    }
    return Flow::Normal;
}

// upper is the last index, not the size: 9 makes 10 elements and -1 makes an empty array. Both
// limits are checked and the steps charged before the memory is taken. The sum upper + 1 cannot
// overflow, as whole() keeps bounds within 32 bits.
BasicArrayPtr BasicInterpreter::makeArray(BasicType type, long long upper) {
    if (upper < -1)
        fault(BasicError::InvalidArgument, QStringLiteral("Invalid array bound %1").arg(upper));
    if (upper + 1 > BasicLimits::kMaxArrayElements) fault(BasicError::ArrayTooLarge);
    charge(upper + 1);
    auto array = std::make_shared<BasicArray>();
    array->elementType = type;
    array->items.assign(size_t(upper + 1), BasicConvert::defaultFor(type));
    return array;
}

void BasicInterpreter::dim(const BasicDimStmt& stmt) {
    for (const auto& item : stmt.items) {
        if (item.upper) {
            // The slot gets a new array object instead of a cleared one, so another name bound to
            // the old array by a whole-array assignment keeps the old elements.
            BasicArrayPtr array = makeArray(item.type, whole(evaluate(*item.upper)));
            locals_[size_t(item.slot)].array = std::move(array);
        } else {
            // Items are handled from left to right, so an initial value can use a variable set
            // earlier in the same Dim. The slot changes only after evaluation and conversion have
            // succeeded.
            BasicValue value = item.init ? convert(evaluate(*item.init), item.type)
                                         : BasicConvert::defaultFor(item.type);
            locals_[size_t(item.slot)].value = std::move(value);
        }
    }
}

void BasicInterpreter::reDim(const BasicReDimStmt& stmt) {
    for (const auto& item : stmt.items) {
        const long long upper = whole(evaluate(*item.upper));
        if (upper < -1)
            fault(BasicError::InvalidArgument, QStringLiteral("Invalid array bound %1").arg(upper));
        if (upper + 1 > BasicLimits::kMaxArrayElements) fault(BasicError::ArrayTooLarge);
        BasicArray& array = *variable(item.target->ref).array;
        // Only growth is paid for. With 10 elements and a new upper bound of 14, added is 15 - 10
        // = 5; a smaller bound gives a negative number and no charge.
        const long long added = upper + 1 - (long long)(array.items.size());
        if (added > 0) charge(added);
        // Resized in place, not replaced through makeArray(), because other variables may hold a
        // pointer to this same array.
        array.items.resize(size_t(upper + 1), BasicConvert::defaultFor(array.elementType));
    }
}

void BasicInterpreter::assign(const BasicAssignStmt& stmt) {
    const BasicExpr& target = *stmt.target;
    if (stmt.wholeArray) {
        // Copies the pointer, not the elements: afterwards both names stand for one array, and a
        // change through either is seen through the other.
        BasicArrayPtr array = variable(stmt.value->ref).array;
        variable(target.ref).array = std::move(array);
        return;
    }
    if (target.kind == BasicExpr::Kind::Index) {
        // The order shows in errors: the index is evaluated first, then the value, and only then
        // is the index checked against the bounds. A fault in the value is therefore reported
        // before an index out of bounds.
        const long long index = whole(evaluate(*target.args[0]));
        BasicValue value = evaluate(*stmt.value);
        BasicArray& array = *variable(target.ref).array;
        if (index < 0 || index >= (long long)(array.items.size())) {
            fault(BasicError::OutOfBounds,
                  QStringLiteral("Index out of bounds: %1(%2), upper bound %3")
                      .arg(target.name)
                      .arg(index)
                      .arg(qsizetype(array.items.size()) - 1));
        }
        array.items[size_t(index)] = convert(value, array.elementType);
        return;
    }
    BasicValue value = evaluate(*stmt.value);
    BasicVariable& var = variable(target.ref);
    // convert() throws before the assignment takes place, so a value that does not fit leaves the
    // variable as it was.
    var.value = convert(value, var.type);
}

// Start, end and step are evaluated once, before the first pass, so changes the body makes to
// variables used in them have no effect. The counter itself is read from the variable on each
// pass, so the body can move it.
BasicInterpreter::Flow BasicInterpreter::forLoop(const BasicForStmt& stmt) {
    const double from = number(evaluate(*stmt.from));
    const double to = number(evaluate(*stmt.to));
    const double step = stmt.step ? number(evaluate(*stmt.step)) : 1.0;
    const BasicRef& ref = stmt.variable->ref;
    {
        BasicVariable& var = variable(ref);
        var.value = convert(BasicValue::number(from), var.type);
    }
    for (;;) {
        line_ = stmt.line;
        const double current = number(variable(ref).value);
        // The sign of the step picks the direction of the test, and a step of 0 counts as upward.
        // The test comes before the body, so For i = 5 To 1 runs no pass. After For i = 1 To 3 has
        // ended normally, i holds 4.
        if (step >= 0 ? current > to : current < to) break;
        const Flow flow = execute(stmt.body);
        if (flow == Flow::ExitFor) break;
        // An exit meant for another kind of loop ends this one too and goes on outward: Exit Do
        // inside a For inside a Do leaves both.
        if (flow != Flow::Normal) return flow;
        line_ = stmt.line;
        // Charged for the pass itself, so a loop with an empty body still uses up the budget.
        charge(1);
        BasicVariable& var = variable(ref);
        const double next = checked(number(var.value) + step, QStringLiteral("Next"));
        // The sum is stored in the variable's own type, and the next test sees the converted
        // value. A sum that does not fit the type is a fault, even if the loop would have ended at
        // that test.
        var.value = convert(BasicValue::number(next), var.type);
    }
    return Flow::Normal;
}

BasicInterpreter::Flow BasicInterpreter::doLoop(const BasicDoStmt& stmt) {
    // One function runs both While...Wend and Do...Loop; this decides which exit belongs to it.
    // Exit Do inside a While...Wend is not caught here and goes on to the Do around it.
    const Flow exit = stmt.whileWend ? Flow::ExitWhile : Flow::ExitDo;
    for (bool first = true;; first = false) {
        line_ = stmt.line;
        // The first pass is already paid for by execute(), which charges every statement one step.
        if (!first) charge(1);
        if (stmt.preTest != BasicDoStmt::Test::None) {
            const bool c = truth(evaluate(*stmt.preCondition));
            // One comparison serves both kinds of test. For While the loop ends when c is false
            // (false != true); for Until it ends when c is true (true != false).
            if (c != (stmt.preTest == BasicDoStmt::Test::While)) break;
        }
        const Flow flow = execute(stmt.body);
        if (flow == exit) break;
        if (flow != Flow::Normal) return flow;
        if (stmt.postTest != BasicDoStmt::Test::None) {
            line_ = stmt.loopLine;
            const bool c = truth(evaluate(*stmt.postCondition));
            if (c != (stmt.postTest == BasicDoStmt::Test::While)) break;
        }
    }
    return Flow::Normal;
}

// The subject is evaluated once, the tests in written order and only until one matches.
// Expressions in later clauses are then never evaluated, so a fault in them does not show.
BasicInterpreter::Flow BasicInterpreter::select(const BasicSelectStmt& stmt) {
    const BasicValue subject = evaluate(*stmt.subject);
    for (const auto& clause : stmt.clauses) {
        line_ = clause.line;
        for (const auto& test : clause.tests) {
            bool match = false;
            switch (test.kind) {
                case BasicSelectStmt::Test::Kind::Value:
                    match = compare(subject, evaluate(*test.first)) == 0;
                    break;
                case BasicSelectStmt::Test::Kind::Range:
                    // The upper end is evaluated only when the subject reaches the lower one. Both
                    // ends belong to the range, and one written backwards, such as 5 To 1, matches
                    // no number.
                    match = compare(subject, evaluate(*test.first)) >= 0 &&
                            compare(subject, evaluate(*test.last)) <= 0;
                    break;
                case BasicSelectStmt::Test::Kind::Is:
                    match = compareWith(test.op, subject, evaluate(*test.first));
                    break;
            }
            if (match) return execute(clause.body);
        }
    }
    return execute(stmt.elseBody);
}

// --- Values ---------------------------------------------------------------

double BasicInterpreter::number(const BasicValue& v) {
    chargeText(v);
    double d = 0.0;
    if (const int err = BasicConvert::toNumber(v, d)) {
        if (err == BasicError::RunTypeMismatch) {
            fault(err, QStringLiteral("Type mismatch: %1 is not a number").arg(shown(v)));
        }
        fault(err);
    }
    return d;
}

bool BasicInterpreter::truth(const BasicValue& v) {
    chargeText(v);
    bool b = false;
    if (BasicConvert::toBoolean(v, b) != 0) {
        fault(BasicError::RunTypeMismatch,
              QStringLiteral("Type mismatch: %1 is not True or False").arg(shown(v)));
    }
    return b;
}

// Every arithmetic result passes here before it becomes a value, which keeps infinities and NaN
// out of the script. A negative number raised to 0.5 is NaN and gives "Invalid argument to ^",
// while 10 ^ 400 is infinite and gives "Overflow in ^".
double BasicInterpreter::checked(double r, const QString& what) {
    if (std::isnan(r))
        fault(BasicError::InvalidArgument, QStringLiteral("Invalid argument to %1").arg(what));
    if (std::isinf(r)) fault(BasicError::Overflow, QStringLiteral("Overflow in %1").arg(what));
    return r;
}

BasicValue BasicInterpreter::convert(const BasicValue& v, BasicType type) {
    // A text kept as a text is shared, not read; any other type reads it.
    if (type != BasicType::Variant && type != BasicType::String) chargeText(v);
    BasicValue out;
    if (const int err = BasicConvert::toType(v, type, out)) {
        if (err == BasicError::RunTypeMismatch) {
            fault(err, QStringLiteral("Type mismatch: %1 cannot be stored as %2")
                           .arg(shown(v), BasicTypes::name(type)));
        }
        fault(err,
              QStringLiteral("Overflow: %1 does not fit %2").arg(shown(v), BasicTypes::name(type)));
    }
    return out;
}

long long BasicInterpreter::whole(const BasicValue& v) {
    const double d = BasicConvert::integral(number(v));
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // as well. The limit makes the cast below well defined.
    if (!(std::fabs(d) <= 2147483647.0)) {
        fault(BasicError::OutOfBounds, QStringLiteral("Index out of bounds: %1").arg(v.toText()));
    }
    return (long long)(d);
}

BasicValue BasicInterpreter::evaluate(const BasicExpr& e) {
    DepthGuard guard(*this);
    // Single nodes are too cheap for a step each, so one is charged per kNodesPerStep of them. The
    // count runs on across statements, so many short expressions add up like one long one.
    if (++nodes_ == BasicLimits::kNodesPerStep) {
        nodes_ = 0;
        charge(1);
    }
    switch (e.kind) {
        case BasicExpr::Kind::Literal:
            return e.literal;
        case BasicExpr::Kind::Name:
            // A function written without parentheses arrives as a plain name, so it is told from a
            // variable by its reference.
            if (e.ref.kind == BasicRef::Kind::Function) return call(e);
            return variable(e.ref).value;
        case BasicExpr::Kind::Index: {
            if (e.ref.kind == BasicRef::Kind::Function) return call(e);
            const long long index = whole(evaluate(*e.args[0]));
            const BasicArray& array = *variable(e.ref).array;
            if (index < 0 || index >= (long long)(array.items.size())) {
                fault(BasicError::OutOfBounds,
                      QStringLiteral("Index out of bounds: %1(%2), upper bound %3")
                          .arg(e.name)
                          .arg(index)
                          .arg(qsizetype(array.items.size()) - 1));
            }
            return array.items[size_t(index)];
        }
        case BasicExpr::Kind::Unary:
            return unary(e);
        case BasicExpr::Kind::Binary:
            return binary(e);
    }
    return {};
}

BasicValue BasicInterpreter::call(const BasicExpr& e) {
    const BasicBuiltins::Function& f = BasicBuiltins::byIndex(e.ref.index);
    // UBound needs the array itself, whereas evaluating the argument would give the variable's
    // single value. The result is the size less one: 9 for 10 elements, -1 for an empty array.
    if (f.id == BasicBuiltins::Id::UBound) {
        const BasicArray& array = *variable(e.args[0]->ref).array;
        return BasicValue::number(double(array.items.size()) - 1.0);
    }
    BasicValue args[3];
    const int count = int(e.args.size());
    for (int i = 0; i < count && i < 3; ++i)
        args[i] = evaluate(*e.args[size_t(i)]);
    BasicValue result;
    long long cost = 0;
    const int err = BasicBuiltins::call(f.id, args, count, result, &cost);
    // Charged before the error is looked at, so a failing call costs its steps too; if that spends
    // the budget, the script stops for that reason instead.
    charge(cost);
    if (err != 0) {
        const QString name = QString::fromLatin1(f.name).toUpper();
        switch (err) {
            case BasicError::RunTypeMismatch:
                // No break is needed in these cases, since fault() does not return.
                fault(err, QStringLiteral("Type mismatch in %1: a number is needed").arg(name));
            case BasicError::InvalidArgument:
                fault(err, QStringLiteral("Invalid argument to %1").arg(name));
            case BasicError::Overflow:
                fault(err, QStringLiteral("Overflow in %1").arg(name));
            default:
                fault(err);
        }
    }
    return result;
}

BasicValue BasicInterpreter::unary(const BasicExpr& e) {
    const BasicValue v = evaluate(*e.args[0]);
    switch (e.op) {
        case BasicOp::Negate:
            // The operand goes through number(), so -"12" gives the number -12 and -True gives -1.
            return BasicValue::number(-number(v));
        case BasicOp::Plus:
            return BasicValue::number(number(v));
        case BasicOp::Not:
            return BasicValue::boolean(!truth(v));
        default:
            return {};
    }
}

BasicValue BasicInterpreter::join(const BasicValue& a, const BasicValue& b) {
    const QString left = a.toText();
    const QString right = b.toText();
    const qsizetype length = left.size() + right.size();
    // Checked on the sum of the lengths, before the joined text is built, so an oversized text
    // never takes up memory.
    if (length > BasicLimits::kMaxStringLength) fault(BasicError::StringTooLong);
    charge(length / BasicLimits::kCharsPerStep);
    return BasicValue::string(left + right);
}

// Gives -1, 0 or 1. Two texts are compared as texts even when both look like numbers, so "10"
// comes before "9". A text against a number is compared by value if the text parses, so "10" is
// greater than 9; otherwise the number is turned into a text.
int BasicInterpreter::compare(const BasicValue& a, const BasicValue& b) {
    if (a.isString() || b.isString()) {
        // Read as numbers first, then maybe compared as texts: charged once.
        chargeText(a);
        chargeText(b);
        double x = 0.0;
        double y = 0.0;
        const bool numbers = (!a.isString() || BasicConvert::parseNumber(a.asString(), x)) &&
                             (!b.isString() || BasicConvert::parseNumber(b.asString(), y));
        if (!(a.isString() && b.isString()) && numbers) {
            // parseNumber() filled in only the side that is a text; the other still holds 0 and
            // takes its value here.
            if (!a.isString()) x = a.asNumber();
            if (!b.isString()) y = b.asNumber();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const int c = QString::compare(a.toText(), b.toText(), Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const double x = a.asNumber();
    const double y = b.asNumber();
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool BasicInterpreter::compareWith(BasicOp op, const BasicValue& a, const BasicValue& b) {
    const int c = compare(a, b);
    switch (op) {
        case BasicOp::Equal:
            return c == 0;
        case BasicOp::NotEqual:
            return c != 0;
        case BasicOp::Less:
            return c < 0;
        case BasicOp::LessEqual:
            return c <= 0;
        case BasicOp::Greater:
            return c > 0;
        case BasicOp::GreaterEqual:
            return c >= 0;
        default:
            return false;
    }
}

// The logical operators come first because And and Or must not evaluate their right side when the
// left decides. All others evaluate both sides from left to right before converting either, so a
// fault inside the right operand comes before a type mismatch of the left.
BasicValue BasicInterpreter::binary(const BasicExpr& e) {
    switch (e.op) {
        case BasicOp::And:
            if (!truth(evaluate(*e.args[0]))) return BasicValue::boolean(false);
            return BasicValue::boolean(truth(evaluate(*e.args[1])));
        case BasicOp::Or:
            if (truth(evaluate(*e.args[0]))) return BasicValue::boolean(true);
            return BasicValue::boolean(truth(evaluate(*e.args[1])));
        case BasicOp::Xor: {
            const bool a = truth(evaluate(*e.args[0]));
            return BasicValue::boolean(a != truth(evaluate(*e.args[1])));
        }
        default:
            break;
    }
    const BasicValue a = evaluate(*e.args[0]);
    const BasicValue b = evaluate(*e.args[1]);
    const QString what = QLatin1String(opText(e.op));
    switch (e.op) {
        case BasicOp::Add:
            // One text is enough to join: 1 + "2" is "12", whereas "3" - 1 goes through number()
            // and is 2.
            if (a.isString() || b.isString()) return join(a, b);
            return BasicValue::number(checked(number(a) + number(b), what));
        case BasicOp::Concat:
            return join(a, b);
        case BasicOp::Subtract:
            return BasicValue::number(checked(number(a) - number(b), what));
        case BasicOp::Multiply:
            return BasicValue::number(checked(number(a) * number(b), what));
        case BasicOp::Divide: {
            const double x = number(a);
            const double y = number(b);
            // Tested before dividing, as x / 0 would give an infinity or NaN and checked() would
            // report that as an overflow or an invalid argument.
            if (y == 0.0) fault(BasicError::DivisionByZero);
            return BasicValue::number(checked(x / y, what));
        }
        case BasicOp::IntDivide: {
            const double x = number(a);
            const double y = number(b);
            if (y == 0.0) fault(BasicError::DivisionByZero);
            return BasicValue::number(BasicConvert::integral(checked(x / y, what)) + 0.0);
        }
        case BasicOp::Mod: {
            const double x = number(a);
            const double y = number(b);
            if (y == 0.0) fault(BasicError::DivisionByZero);
            // fmod works on the values as they are, without rounding them to integers first: 5.5
            // Mod 2 is 1.5, and -7 Mod 3 is -1.
            return BasicValue::number(checked(std::fmod(x, y), what));
        }
        case BasicOp::Power:
            return BasicValue::number(checked(std::pow(number(a), number(b)), what));
        case BasicOp::Equal:
        case BasicOp::NotEqual:
        case BasicOp::Less:
        case BasicOp::LessEqual:
        case BasicOp::Greater:
        case BasicOp::GreaterEqual:
            return BasicValue::boolean(compareWith(e.op, a, b));
        default:
            return {};
    }
}
