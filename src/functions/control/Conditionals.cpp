// The ten tests of X and the six flag operations. An answer steers a program
// through flag 31: NO skips the next line.
#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/PromptStates.h"
#include "functions/Frame.h"
#include "functions/control/ControlFunctions.h"
#include "functions/control/ControlOperand.h"

namespace BuildFns {

namespace {

// Text cells can only be compared for equality.
enum class OnText { Error, Equal, Differ };

// One test of X: the name it is found by, the words spoken at key press, how it treats text cells,
// and the comparison for two numbers. The tests against zero ignore the second argument.
struct TestRow {
    const char16_t* mnemonic;
    const char* spoken;
    OnText onText;
    bool (*answer)(const Decimal& x, const Decimal& y);
};

const TestRow kTests[] = {
    {u"X=0?", "X equal zero ?", OnText::Error,
     [](const Decimal& x, const Decimal&) { return x == 0; }},
    {u"X\u22600?", "X not equal zero ?", OnText::Error,
     [](const Decimal& x, const Decimal&) { return x != 0; }},
    {u"X<0?", "X less than zero ?", OnText::Error,
     [](const Decimal& x, const Decimal&) { return x < 0; }},
    {u"X<=0?", "X less or equal than zero ?", OnText::Error,
     [](const Decimal& x, const Decimal&) { return x <= 0; }},
    {u"X>0?", "X greater than zero ?", OnText::Error,
     [](const Decimal& x, const Decimal&) { return x > 0; }},
    {u"X=Y?", "X equal Y ?", OnText::Equal,
     [](const Decimal& x, const Decimal& y) { return x == y; }},
    {u"X\u2260Y?", "X not equal to Y ?", OnText::Differ,
     [](const Decimal& x, const Decimal& y) { return x != y; }},
    {u"X<Y?", "X less than Y ?", OnText::Error,
     [](const Decimal& x, const Decimal& y) { return x < y; }},
    {u"X<=Y?", "X less or equal than Y ?", OnText::Error,
     [](const Decimal& x, const Decimal& y) { return x <= y; }},
    {u"X>Y?", "X greater than Y ?", OnText::Error,
     [](const Decimal& x, const Decimal& y) { return x > y; }},
};

// Ignores case and returns a pointer into the static table, or null for an unknown name.
const TestRow* findTest(const QString& mnemonic) {
    for (const TestRow& row : kTests)
        if (mnemonic.compare(QStringView(row.mnemonic), Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

// One flag operation, with the upper limit that its flag number is checked against at execution.
struct FlagRow {
    const char* op;
    const char* spoken;
    int last;  // the highest flag the operation accepts
};

// The operations that write a flag stop at the last user flag; FS? and FC? only read, so they
// accept the whole range up to kCount - 1.
const FlagRow kFlagOps[] = {
    {"SF", "Set Flag", Flags::kLastUser},
    {"CF", "Clear Flag", Flags::kLastUser},
    {"FS?", "Flag Set ?", Flags::kCount - 1},
    {"FC?", "Flag Clear ?", Flags::kCount - 1},
    {"FS?C", "Flag Set ? and Clear", Flags::kLastUser},
    {"FC?C", "Flag Clear ? and Clear", Flags::kLastUser},
};

const FlagRow* findFlagOp(const QString& op) {
    for (const FlagRow& row : kFlagOps)
        if (op.compare(QLatin1String(row.op), Qt::CaseInsensitive) == 0) return &row;
    return nullptr;
}

// Flags that describe the keyboard and the display rather than a state a
// program could test: FS? always says NO to them, FC? YES.
bool isFixedAnswer(int n) {
    return n == Flags::Catalog || n == Flags::ExponentEntry || n == Flags::Prompt ||
           n == Flags::Shift || n == Flags::Message || n == Flags::Program;
}

// Flag 31 follows the answer; from the keyboard the answer is also shown,
// spoken and printed beside the instruction.
void answer(Machine& m, bool yes, bool print) {
    // The flag means "skip", so it holds the opposite of the answer: YES clears it and the next
    // line runs, NO sets it.
    m.setFlag(Flags::SkipNext, !yes);
    const QString word = yes ? QStringLiteral("YES") : QStringLiteral("NO");
    if (!m.sim.bRun) {
        if (m.flag(Flags::Speech)) m.speech().say(word, true);
        m.calc.DispReg = Cell::text(word);
    }
    if (print) Frame::tape(m, m.calc.Sequence, QLatin1Char('=') + word);
}

}  // namespace

// Previews or performs one test of X. The row is looked up from the test argument, while recording
// and the tape line use the pending text in Sequence.
int TEST(Machine& m, bool execute, const QString& test) {
    const TestRow* row = findTest(test);
    if (!row) return ErrorCode::Nonexistent;
    if (!execute)
        return Frame::preview(m, QString::fromUtf16(row->mnemonic), QLatin1String(row->spoken));
    Frame::resetState(m);
    int result = 0;
    // In PRGM mode the test is only stored as a line, so neither the stack is read nor flag 31
    // changed.
    if (Frame::recordInProgram(m, result)) return result;
    const QString& x = m.calc.Stack[VarsCalculator::X];
    const QString& y = m.calc.Stack[VarsCalculator::Y];
    bool yes = false;
    if (Cell::isNumber(x) && Cell::isNumber(y)) {
        yes = row->answer(Cell::decimal(x), Cell::decimal(y));
    } else {
        // Whole cells compare, tag included: a text never equals a number.
        if (row->onText == OnText::Error) {
            // This return comes before the answer is given, so a refused comparison leaves flag 31
            // as it was.
            m.calc.Sequence.clear();
            return ErrorCode::AlphaData;
        }
        // With "ABC" in both X and Y, X=Y? answers YES and the unequal test NO; with "ABC" in X
        // and a number in Y the answers swap.
        const bool equal = x.compare(y, Qt::CaseInsensitive) == 0;
        yes = row->onText == OnText::Equal ? equal : !equal;
    }
    // While a program runs the display is left alone; the trace line is not.
    answer(m, yes, true);
    // Emptied only now because the tape line above prints it. Frame::end is not used here, as it
    // would also wipe the YES or NO from the display register.
    m.calc.Sequence.clear();
    return 0;
}

// Previews or performs one flag operation. The op argument names only the operation; the flag
// number comes from the pending instruction, so "SF 05" must still be in Sequence at execution.
int FFLAG(Machine& m, bool execute, const QString& op) {
    const FlagRow* row = findFlagOp(op);
    if (!row) return ErrorCode::Nonexistent;
    if (!execute) {
        // Opens a two-digit prompt whose keyboard also takes IND; the display reads, for example,
        // "FS? __".
        return Frame::preview(m, {.mnemonic = QLatin1String(row->op),
                                  .speech = QLatin1String(row->spoken),
                                  .operandDigits = 2,
                                  .keyState = PromptKeys::DigitsOrInd,
                                  .promptState = PromptStep::TwoDigits});
    }
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    const std::optional<double> number = ControlOperand::flagNumber(m, m.calc.Sequence);
    if (!number) {
        // The tape line has to be printed before Frame::end empties Sequence.
        Frame::tape(m, m.calc.Sequence);
        return Frame::end(m, ErrorCode::Nonexistent);
    }
    // The limit depends on the operation, so a number that FS? accepts can be refused by SF. The
    // check also precedes the conversion to int, which is undefined for a double outside int's
    // range.
    if (*number < 0 || *number > row->last) return Frame::end(m, ErrorCode::Nonexistent);
    const int n = int(*number);
    // Takes the table's spelling, not the caller's: findFlagOp ignores case but the comparisons
    // below do not, and an unmatched name would end in the last branch, which clears the flag.
    const QString name = QLatin1String(row->op);
    // Stays empty for SF and CF, which ask nothing and so leave flag 31 alone.
    std::optional<bool> yes;
    if (name == QLatin1String("SF")) {
        m.setFlag(n, true);
    } else if (name == QLatin1String("CF")) {
        m.setFlag(n, false);
    } else if (name == QLatin1String("FS?")) {
        yes = !isFixedAnswer(n) && m.flag(n);
    } else if (name == QLatin1String("FC?")) {
        yes = isFixedAnswer(n) || !m.flag(n);
    } else {
        // Serves FS?C and FC?C together: for a set flag this is true == true, YES, for FS?C and
        // true == false, NO, for FC?C. The flag must be read before the next line clears it.
        yes = m.flag(n) == (name == QLatin1String("FS?C"));
        m.setFlag(n, false);
    }
    // Tests whether there is an answer at all, not whether it is YES; the answer itself is *yes.
    if (yes && !m.sim.bRun) {
        answer(m, *yes, true);
    } else {
        // In a running program the answer only steers flag 31, with no tape line, unlike the tests
        // of X, which print in both cases.
        if (yes) m.setFlag(Flags::SkipNext, !*yes);
        m.calc.DispReg.clear();
    }
    m.calc.Sequence.clear();
    return 0;
}

}  // namespace BuildFns
