/*
 * Walks a parsed unit from top to bottom and binds the names it finds to local slots, context
 * properties or built-in functions. check starts block, which opens a scope and passes its
 * statements to statement; values go through expression, which answers with a Shape saying whether
 * the value is usable, whether it is an array and of what type. The scope stack maps visible keys
 * to slots in the unit's locals, and the loop stack holds the loops around the current statement.
 * Problems are appended to the caller's list and the walk goes on, so one pass can report several.
 */
#include "basic/BasicChecker.h"

#include "basic/BasicBuiltins.h"
#include "basic/BasicLimits.h"

#include <algorithm>

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('\'') + name + QLatin1Char('\'');
}

QString exitName(BasicExitStmt::Target target) {
    switch (target) {
        case BasicExitStmt::Target::For:
            return QStringLiteral("For");
        case BasicExitStmt::Target::Do:
            return QStringLiteral("Do");
        case BasicExitStmt::Target::While:
            return QStringLiteral("While");
    }
    return {};
}

}  // namespace

BasicChecker::BasicChecker(const BasicContext& context, QList<BasicError>& errors)
    : context_(context), errors_(errors) {}

// unit_ is set just for the walk, because lookup and declare read and extend the unit's locals
// through it. New variables are appended to whatever locals the unit already holds.
void BasicChecker::check(BasicUnit& unit) {
    unit_ = &unit;
    block(unit.body);
    unit_ = nullptr;
}

void BasicChecker::error(int line, int number, const QString& message) {
    // Past the limit errors are dropped while the walk continues. Entries already in the caller's
    // list count toward it.
    if (errors_.size() < BasicLimits::kMaxErrors) errors_.append({line, number, message});
}

// The name of a variable vanishes with its block, but its slot stays in the unit's locals. Two
// sibling blocks that both declare x therefore get two different slots.
void BasicChecker::block(BasicBlock& body) {
    scopes_.emplace_back();
    for (BasicStmtPtr& stmt : body)
        statement(*stmt);
    scopes_.pop_back();
}

// On success ref and shape are filled together; on failure both are left alone. Built-in functions
// are not searched here: callers try them after a miss, which is what lets a variable hide a
// function.
bool BasicChecker::lookup(const QString& key, BasicRef& ref, Shape& shape) const {
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        const auto found = scope->constFind(key);
        if (found != scope->constEnd()) {
            const BasicVariable& var = unit_->locals[size_t(*found)];
            ref = {BasicRef::Kind::Local, *found};
            shape = {true, var.isArray, var.type};
            return true;
        }
    }
    const int index = context_.indexOf(key);
    if (index < 0) return false;
    const BasicVariable& var = context_.at(index);
    ref = {BasicRef::Kind::Context, index};
    shape = {true, var.isArray, var.type};
    return true;
}

// Any visible match, in an outer block or in the context, refuses the name, so a key sits in at
// most one open scope at a time. Returns the new slot, or -1 for a refused name. A scope must be
// open, since the key goes into the innermost one.
int BasicChecker::declare(const QString& name, const QString& key, BasicType type, bool isArray,
                          int line) {
    BasicRef ref;
    Shape shape;
    if (lookup(key, ref, shape)) {
        error(line, BasicError::Redeclared,
              QStringLiteral("%1 is already declared").arg(quoted(name)));
        return -1;
    }
    BasicVariable var;
    var.name = name;
    var.type = type;
    var.isArray = isArray;
    unit_->locals.push_back(std::move(var));
    // The slot is the position in locals: with three variables already there, the fourth gets slot
    // 3.
    const int slot = int(unit_->locals.size()) - 1;
    scopes_.back().insert(key, slot);
    return slot;
}

// Takes optional parts of a statement, so null is skipped. The shape can be ignored because
// expression has already reported an array by then.
void BasicChecker::scalar(BasicExpr* e) {
    if (e) expression(*e);
}

// An empty-brace result is a usable scalar of type Variant. A result of {false} means that an
// error has already been reported, so the caller should not add another. arrayAllowed is not
// handed down to operands, so an array inside an operation is refused even where a bare array name
// would do.
BasicChecker::Shape BasicChecker::expression(BasicExpr& e, bool arrayAllowed) {
    switch (e.kind) {
        case BasicExpr::Kind::Literal:
            return {};
        case BasicExpr::Kind::Unary:
            expression(*e.args[0]);
            return {};
        case BasicExpr::Kind::Binary:
            expression(*e.args[0]);
            expression(*e.args[1]);
            return {};
        case BasicExpr::Kind::Name: {
            Shape shape;
            if (lookup(e.key, e.ref, shape)) {
                if (shape.isArray && !arrayAllowed) {
                    error(e.line, BasicError::NotAScalar,
                          QStringLiteral("%1 is an array: name one element, as in %2(0)")
                              .arg(quoted(e.name), e.name));
                    return {false};
                }
                return shape;
            }
            if (const auto* f = BasicBuiltins::find(e.key)) {
                // A bare name can stand for a function only if it accepts zero arguments, as a
                // constant does.
                if (f->minArgs > 0) {
                    error(e.line, BasicError::ArgumentCount,
                          QStringLiteral("%1 needs arguments").arg(quoted(e.name)));
                    return {false};
                }
                e.ref = {BasicRef::Kind::Function, BasicBuiltins::indexOf(*f)};
                return {};
            }
            error(e.line, BasicError::Undeclared,
                  QStringLiteral("%1 is not declared").arg(quoted(e.name)));
            return {false};
        }
        case BasicExpr::Kind::Index: {
            Shape shape;
            if (lookup(e.key, e.ref, shape)) {
                // The arguments are visited before the name itself is judged, so the names inside
                // x(i) are resolved and reported even when x turns out not to be an array.
                for (BasicExprPtr& arg : e.args)
                    expression(*arg);
                if (!shape.isArray) {
                    error(e.line, BasicError::NotAnArray,
                          QStringLiteral("%1 is not an array").arg(quoted(e.name)));
                    return {false};
                }
                if (e.args.size() != 1) {
                    error(e.line, BasicError::ArgumentCount,
                          QStringLiteral("%1 takes one index").arg(quoted(e.name)));
                    return {false};
                }
                // One element is a scalar that keeps the element type of its array.
                return {true, false, shape.type};
            }
            const auto* f = BasicBuiltins::find(e.key);
            if (!f) {
                for (BasicExprPtr& arg : e.args)
                    expression(*arg);
                error(e.line, BasicError::Undeclared,
                      QStringLiteral("%1 is not declared").arg(quoted(e.name)));
                return {false};
            }
            e.ref = {BasicRef::Kind::Function, BasicBuiltins::indexOf(*f)};
            const int count = int(e.args.size());
            // With minArgs 1 and maxArgs 2, a call with three arguments is told that the function
            // takes 1 to 2. The arguments of such a call are not visited.
            if (count < f->minArgs || count > f->maxArgs) {
                const QString wanted =
                    f->minArgs == f->maxArgs
                        ? QString::number(f->minArgs)
                        : QStringLiteral("%1 to %2").arg(f->minArgs).arg(f->maxArgs);
                error(e.line, BasicError::ArgumentCount,
                      QStringLiteral("%1 takes %2 argument(s)").arg(quoted(e.name), wanted));
                return {false};
            }
            if (f->id == BasicBuiltins::Id::UBound) {
                // The count test comes first because args[0] must exist here. A bare array name
                // passes, while UBound(a(0)) has a scalar shape and is refused. If ok is false the
                // argument has its own error and gets no second one.
                const Shape arg = expression(*e.args[0], true);
                if (arg.ok && !arg.isArray) {
                    error(e.line, BasicError::TypeMismatch,
                          QStringLiteral("UBound takes the name of an array"));
                    return {false};
                }
                return {};
            }
            for (BasicExprPtr& arg : e.args)
                expression(*arg);
            return {};
        }
    }
    return {false};
}

void BasicChecker::statement(BasicStmt& stmt) {
    switch (stmt.kind) {
        case BasicStmt::Kind::Dim:
            dim(static_cast<BasicDimStmt&>(stmt));
            return;
        case BasicStmt::Kind::ReDim:
            for (auto& item : static_cast<BasicReDimStmt&>(stmt).items) {
                scalar(item.upper.get());
                // The target is looked up directly: expression without arrayAllowed would refuse
                // the bare array name that is wanted here.
                BasicExpr& target = *item.target;
                Shape shape;
                if (!lookup(target.key, target.ref, shape)) {
                    error(target.line, BasicError::Undeclared,
                          QStringLiteral("%1 is not declared").arg(quoted(target.name)));
                } else if (!shape.isArray) {
                    error(target.line, BasicError::NotAnArray,
                          QStringLiteral("%1 is not an array").arg(quoted(target.name)));
                }
            }
            return;
        case BasicStmt::Kind::Assign:
            assign(static_cast<BasicAssignStmt&>(stmt));
            return;
        case BasicStmt::Kind::If: {
            auto& s = static_cast<BasicIfStmt&>(stmt);
            // Each branch body has a scope of its own, so a variable declared in one is unknown in
            // later conditions and in the Else part.
            for (auto& branch : s.branches) {
                scalar(branch.condition.get());
                block(branch.body);
            }
            block(s.elseBody);
            return;
        }
        case BasicStmt::Kind::Select: {
            auto& s = static_cast<BasicSelectStmt&>(stmt);
            scalar(s.subject.get());
            for (auto& clause : s.clauses) {
                for (auto& test : clause.tests) {
                    scalar(test.first.get());
                    scalar(test.last.get());
                }
                block(clause.body);
            }
            block(s.elseBody);
            return;
        }
        case BasicStmt::Kind::For:
            forLoop(static_cast<BasicForStmt&>(stmt));
            return;
        case BasicStmt::Kind::Do: {
            auto& s = static_cast<BasicDoStmt&>(stmt);
            // Both conditions lie outside the scope of the body, so the one after the body cannot
            // use a variable declared inside it.
            scalar(s.preCondition.get());
            // The two loop forms share one statement type, and whileWend decides which Exit
            // matches. Inside a While loop Exit Do is refused unless a Do loop lies further out.
            loops_.push_back(s.whileWend ? BasicExitStmt::Target::While
                                         : BasicExitStmt::Target::Do);
            block(s.body);
            loops_.pop_back();
            scalar(s.postCondition.get());
            return;
        }
        case BasicStmt::Kind::Exit:
            exitStatement(static_cast<BasicExitStmt&>(stmt));
            return;
        case BasicStmt::Kind::Print:
            scalar(static_cast<BasicPrintStmt&>(stmt).value.get());
            return;
    }
}

void BasicChecker::dim(BasicDimStmt& stmt) {
    for (auto& item : stmt.items) {
        // Bound and initial value are checked before the name exists, so a variable cannot be used
        // in its own initial value. Items are declared one at a time, so a later item can use an
        // earlier one.
        scalar(item.upper.get());
        scalar(item.init.get());
        // The presence of an upper bound is what makes the item an array. A refused name leaves -1
        // in slot.
        item.slot = declare(item.name, item.key, item.type, item.upper != nullptr, stmt.line);
    }
}

void BasicChecker::assign(BasicAssignStmt& stmt) {
    BasicExpr& target = *stmt.target;
    Shape shape;
    if (!lookup(target.key, target.ref, shape)) {
        // The value is still visited, so its names are bound and its errors are listed ahead of
        // the one for the target.
        if (stmt.value) expression(*stmt.value);
        // The name is neither a variable nor a property at this point. Assigning to pi is thus
        // reported as not assignable rather than as undeclared.
        if (BasicBuiltins::find(target.key)) {
            error(
                stmt.line, BasicError::NotAssignable,
                QStringLiteral("%1 is a function and cannot be assigned").arg(quoted(target.name)));
        } else {
            error(stmt.line, BasicError::Undeclared,
                  QStringLiteral("%1 is not declared").arg(quoted(target.name)));
        }
        return;
    }
    // With an index the target is a single element and the value must be a scalar.
    if (target.kind == BasicExpr::Kind::Index) {
        expression(*target.args[0]);
        expression(*stmt.value);
        if (!shape.isArray) {
            error(stmt.line, BasicError::NotAnArray,
                  QStringLiteral("%1 is not an array").arg(quoted(target.name)));
        }
        return;
    }
    if (!shape.isArray) {
        expression(*stmt.value);
        return;
    }
    // A whole array: the value must be an array of the same element type.
    stmt.wholeArray = true;
    // A bare array name is let through here, but an operation on one is not, since its operands
    // are checked as scalars.
    const Shape value = expression(*stmt.value, true);
    if (!value.ok) return;
    if (!value.isArray || stmt.value->kind != BasicExpr::Kind::Name) {
        error(stmt.line, BasicError::TypeMismatch,
              QStringLiteral("%1 is an array: assign an array to it, or name one element")
                  .arg(quoted(target.name)));
    } else if (value.type != shape.type) {
        // The types must be equal, with no exception for Variant: an Integer array is refused for
        // a Double array and for a Variant array alike.
        error(stmt.line, BasicError::TypeMismatch,
              QStringLiteral("Type mismatch: an array of %1 cannot be assigned to an array of %2")
                  .arg(BasicTypes::name(value.type), BasicTypes::name(shape.type)));
    }
}

// The bounds and the step are checked before the loop's own scope opens, so they cannot see a
// variable that the loop declares. That scope surrounds the one of the body: a Dim of the same
// name in the body is refused, and the name is gone after the loop, so the next loop can declare
// it again and gets a new slot.
void BasicChecker::forLoop(BasicForStmt& stmt) {
    scalar(stmt.from.get());
    scalar(stmt.to.get());
    scalar(stmt.step.get());
    scopes_.emplace_back();
    if (BasicExpr* variable = stmt.variable.get()) {
        if (stmt.declares) {
            if (!BasicTypes::isNumeric(stmt.declaredType) &&
                stmt.declaredType != BasicType::Variant) {
                error(stmt.line, BasicError::TypeMismatch,
                      QStringLiteral("A For loop needs a numeric variable"));
            }
            // The variable is declared even after a type error, so that its uses in the body are
            // not reported as undeclared as well.
            stmt.slot = declare(variable->name, variable->key, stmt.declaredType, false, stmt.line);
            if (stmt.slot >= 0) variable->ref = {BasicRef::Kind::Local, stmt.slot};
        } else {
            // The loop uses an existing variable or property. Variant is accepted because its
            // content is not known before the run.
            Shape shape;
            if (!lookup(variable->key, variable->ref, shape)) {
                error(stmt.line, BasicError::Undeclared,
                      QStringLiteral("%1 is not declared").arg(quoted(variable->name)));
            } else if (shape.isArray ||
                       (!BasicTypes::isNumeric(shape.type) && shape.type != BasicType::Variant)) {
                error(stmt.line, BasicError::TypeMismatch,
                      QStringLiteral("A For loop needs a numeric variable, not %1")
                          .arg(quoted(variable->name)));
            }
        }
        // An empty nextKey skips the test. Otherwise the keys must be equal: For i closed by Next
        // j is reported at the line of the Next.
        if (!stmt.nextKey.isEmpty() && stmt.nextKey != variable->key) {
            error(stmt.nextLine, BasicError::Syntax,
                  QStringLiteral("Syntax error: Next %1 does not match For %2")
                      .arg(stmt.nextKey, variable->name));
        }
    }
    // Push and pop must stay paired around the body; a leftover entry would let an Exit after the
    // loop pass.
    loops_.push_back(BasicExitStmt::Target::For);
    block(stmt.body);
    loops_.pop_back();
    scopes_.pop_back();
}

// Any enclosing loop of the right kind will do, not just the innermost. With For and then Do on
// the stack, Exit For passes and Exit While fails.
void BasicChecker::exitStatement(const BasicExitStmt& stmt) {
    if (std::find(loops_.begin(), loops_.end(), stmt.target) == loops_.end()) {
        error(stmt.line, BasicError::ExitOutsideLoop,
              QStringLiteral("Exit %1 outside a %1 loop").arg(exitName(stmt.target)));
    }
}
