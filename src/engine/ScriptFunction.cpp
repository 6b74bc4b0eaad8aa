#include "engine/ScriptFunction.h"

#include "basic/BasicContext.h"
#include "basic/BasicLimits.h"
#include "basic/BasicProgram.h"
#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/FaceView.h"
#include "core/GatedTimers.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/ValueInput.h"
#include "engine/Run.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace ScriptFunction {

namespace {

const QLatin1StringView kMarker("ROM RB:");

// The header's lines, each ended by a line end: a script's first line follows
// them.
constexpr const char* kHeaderLines[] = {"Dim SR(4) as variant",
                                        "Dim MR(-1) as variant",
                                        "Dim FL(55) as Boolean",
                                        "Dim AR as string",
                                        "SR=SS",
                                        "MR=MM",
                                        "FL=FF",
                                        "AR=AA",
                                        "//<--END HEADING"};
constexpr int kHeaderLineCount = int(std::size(kHeaderLines));

// The line ends of text, counted as the engine counts them: CR, LF and CR LF
// each end one line.
int lineEnds(QStringView text) {
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n') ||
            (text[i] == QLatin1Char('\r') &&
             (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n'))))
            ++count;
    }
    return count;
}

// The machine starts with the interpreter's own budget.
static_assert(VarsSimulator::kDefaultScriptSteps == BasicLimits::kDefaultStepLimit);

BasicValue valueOf(const QString& cell) {
    if (Cell::isNumber(cell)) return BasicValue::number(NumberText::read(Cell::payload(cell)));
    return BasicValue::string(Cell::payload(cell));
}

QString cellOf(const BasicValue& value) {
    if (value.isString()) return Cell::storedText(CleanText(value.asString()));
    return Cell::number(ValueInput::storable(value.toNumber()));
}

}  // namespace

std::optional<QStringView> Script(QStringView codeText) {
    const QStringView code = codeText.left(codeText.indexOf(Cell::kLineSep));
    // Most lines have no colon, which a look for it tells far faster than
    // the case-blind look for the marker: every step of a run asks.
    if (!code.contains(QChar(u':'))) return std::nullopt;
    const qsizetype first = code.indexOf(kMarker, 0, Qt::CaseInsensitive);
    if (first < 0) return std::nullopt;
    const qsizetype start = first + kMarker.size();
    const qsizetype second = code.indexOf(kMarker, start, Qt::CaseInsensitive);
    return code.mid(start, second < 0 ? -1 : second - start);
}

QString Body(const QString& codeText) {
    return Script(codeText).value_or(QStringView()).toString();
}

bool IsScriptLine(const QString& codeText) {
    return !Script(codeText).value_or(QStringView()).isEmpty();
}

bool HoldsMarker(QStringView codeText) {
    return codeText.contains(kMarker, Qt::CaseInsensitive);
}

QString Header() {
    QString header;
    for (const char* line : kHeaderLines)
        header += QLatin1String(line) + kLineEnd;
    return header;
}

QString Footer() {
    return QStringLiteral("//<--END HEADING") + kLineEnd + QStringLiteral("SS=SR") + kLineEnd +
           QStringLiteral("MM=MR") + kLineEnd + QStringLiteral("FF=FL") + kLineEnd +
           QStringLiteral("AA=AR");
}

QString CompileUnit(const QString& body) {
    return Header() + body + Footer();
}

QString CheckUnit(const QString& editorText) {
    return Header() + editorText + kLineEnd + Footer();
}

int ScriptLine(QStringView script, int unitLine) {
    // A line end that closes the script opens no line of the user's own.
    if (script.endsWith(QLatin1Char('\n'))) script.chop(1);
    if (script.endsWith(QLatin1Char('\r'))) script.chop(1);
    const int last = lineEnds(script) + 1;
    return std::clamp(unitLine - kHeaderLineCount, 1, last);
}

void DefineContext(BasicContext& context) {
    context.defineArray(QStringLiteral("MM"), BasicType::Variant);
    context.defineArray(QStringLiteral("SS"), BasicType::Variant);
    context.defineArray(QStringLiteral("FF"), BasicType::Boolean);
    context.defineScalar(QStringLiteral("AA"), BasicType::String);
}

void InputData(const Machine& m, BasicContext& context) {
    std::vector<BasicValue> values;
    values.reserve(size_t(m.calc.MREG.size()));
    for (const QString& cell : m.calc.MREG)
        values.push_back(valueOf(cell));
    context.setArray(u"MM", values);

    values.clear();
    for (const QString& cell : m.calc.Stack)
        values.push_back(valueOf(cell));
    context.setArray(u"SS", values);

    values.clear();
    for (const bool flag : m.calc.Flag)
        values.push_back(BasicValue::boolean(flag));
    context.setArray(u"FF", values);

    context.setScalar(u"AA", BasicValue::string(m.calc.AlphaReg));
}

void OutData(Machine& m, const BasicContext& context) {
    const std::vector<BasicValue>& registers = context.array(u"MM");
    const qsizetype count = std::min(qsizetype(registers.size()), qsizetype(Bounds::kRegisters));
    m.calc.MREG.resize(count);
    for (qsizetype i = 0; i < count; ++i)
        m.calc.MREG[i] = cellOf(registers[size_t(i)]);

    const std::vector<BasicValue>& stack = context.array(u"SS");
    for (size_t i = 0; i < m.calc.Stack.size(); ++i)
        m.calc.Stack[i] = i < stack.size() ? cellOf(stack[i]) : Cell::zero();

    const std::vector<BasicValue>& flags = context.array(u"FF");
    for (size_t i = 0; i < m.calc.Flag.size(); ++i)
        m.calc.Flag[i] = i < flags.size() && flags[i].toNumber() != 0.0;

    const QString alpha = CleanText(context.scalar(u"AA").toText());
    m.calc.AlphaReg = Bounds::last(alpha, Bounds::kAlpha);
}

QString CleanText(QStringView text) {
    return ValueInput::cellText(text);
}

QList<BasicError> SyntaxCheck(const QString& editorText) {
    BasicContext context;
    DefineContext(context);
    QList<BasicError> errors = BasicProgram::check(CheckUnit(editorText), context);
    for (BasicError& error : errors)
        error.line = ScriptLine(editorText, error.line);
    return errors;
}

}  // namespace ScriptFunction

namespace Calculator {

int ExqScript(Machine& m, const QString& codeText) {
    const QString body = ScriptFunction::Body(codeText);
    if (body.isEmpty()) return 0;

    BasicProgram program;
    program.setStepLimit(m.sim.ScriptSteps);
    program.setTimeLimit(m.sim.ScriptMs, [&m] { return m.timers().nowMs(); });
    ScriptFunction::DefineContext(program.context());
    program.setSource(ScriptFunction::CompileUnit(body));
    program.onPrint = [&m](const QString& text) {
        m.calc.DispReg = Cell::text(ScriptFunction::CleanText(text));
        if (m.view()) m.view()->displayChanged();
    };
    program.onCompilerError = [&m](const BasicError&) { m.calc.errCode = ErrorCode::Rom; };
    program.onRuntimeError = [&m, &program, &body](const BasicError& error) {
        program.Reset();
        const QString text = QStringLiteral("Error: Line=") +
                             QString::number(ScriptFunction::ScriptLine(body, error.line)) +
                             QLatin1Char('\n') + error.message;
        if (!m.sim.bRun) {
            m.dialogs().message(text);
            return;
        }
        // A running program that comes back to a failing line would put the
        // box up again as soon as it is closed, and while it is open no key
        // or menu reaches the calculator: the box itself offers the way out.
        // Like a message, it waits until the run tick has returned.
        m.timers().afterAction([&m, text] {
            if (!m.sim.bRun) {
                m.dialogs().message(text);
                return;
            }
            // Escape and the close box stop too: only Continue goes on.
            const int answer =
                m.dialogs().ask(text, {QStringLiteral("Stop"), QStringLiteral("Continue")}, 0);
            if (answer == 0 && m.sim.bRun) StopRun(m);
        });
    };

    ScriptFunction::InputData(m, program.context());
    program.Precompile();
    if (m.calc.errCode != 0) m.sim.bRun = false;
    program.Run();
    ScriptFunction::OutData(m, program.context());
    return m.calc.errCode;
}

}  // namespace Calculator
