#include "engine/Run.h"
#include "core/Cell.h"
#include "core/KeyTable.h"
#include "core/NumberFormat.h"
#include "engine/Dispatch.h"
#include "engine/Display.h"
#include "engine/Errors.h"
#include "engine/RunSupport.h"
#include "support/EngineFakes.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

using Calculator::LineKind;

constexpr int X = VarsCalculator::X;
constexpr int Y = VarsCalculator::Y;
constexpr int kSstKey = 35;

// Releases XEQ with the finished instruction, as the prompt leaves it.
int releaseXeq(Machine& m, const QString& instruction) {
    m.calc.Sequence = instruction;
    return Calculator::XEQ(m, true);
}

// Starts the program at the pointer as R/S does.
void runFrom(Machine& m, int program, int line) {
    setPointer(m, 0, program, line);
    Calculator::RUNSTOP(m, true);
}

TEST(Run, KindsOfProgramLine) {
    const struct {
        const char* code;
        LineKind kind;
    } cases[] = {
        {"\"ABC", LineKind::Alpha},
        {"\"", LineKind::Alpha},
        {"12", LineKind::Number},
        {"1,5", LineKind::Number},
        {"-.5", LineKind::Number},
        {"+,5", LineKind::Number},
        {"-2E3", LineKind::Number},
        {".5", LineKind::Number},
        {",5", LineKind::Number},
        {".", LineKind::Instruction},
        {"+", LineKind::Instruction},
        {"-A", LineKind::Instruction},
        {"", LineKind::Instruction},
        {"ROM RB:", LineKind::Instruction},
        {"ROM RB:ROM RB:x", LineKind::Instruction},
        {"rom rb:Print 1", LineKind::Script},
        {"x ROM RB:Print 1", LineKind::Script},
        {"STO IND 05", LineKind::Instruction},
        {"1E-5", LineKind::Number},
        {"1/X", LineKind::Instruction},
        {"10^X", LineKind::Instruction},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Calculator::KindOfLine(QString::fromUtf8(c.code)), c.kind) << c.code;
}

TEST(Run, NumberAndAlphaLinesRunToTheEndOfTheListing) {
    TestMachine t;
    addProgram(*t, 0, {"\"AB C", "1,5", withComment("-2E3", "note"), "\"X\""});
    runFrom(*t, 0, 0);
    EXPECT_TRUE(t->sim.bRun);
    EXPECT_EQ(t->calc.currLine, 0);  // nothing runs inside the key release

    runToEnd(*t.clock, *t);
    // The numbers enter X as they are stored, with a stack lift between.
    EXPECT_EQ(t->calc.Stack[X], QStringLiteral("r") + Cell::kSep + QStringLiteral("-2E3"));
    EXPECT_EQ(t->calc.Stack[Y], QStringLiteral("r") + Cell::kSep + QStringLiteral("1,5"));
    EXPECT_EQ(t->calc.AlphaReg, QStringLiteral("X"));
    EXPECT_TRUE(t->calc.bLift);
    // Past the last line the pointer is back on the first and the run is over.
    EXPECT_EQ(t->calc.currLine, 0);
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_FALSE(t->sim.TRun->isActive());
    EXPECT_EQ(t.clock->nowMs(), 50);  // four lines, then the ending tick
}

TEST(Run, AnAlphaLineWithoutClosingQuoteTakesTheRestOfTheLine) {
    TestMachine t;
    Calculator::ExqLine(*t, QStringLiteral("\"AB C"));
    EXPECT_EQ(t->calc.AlphaReg, QStringLiteral("AB C"));
}

// A line longer than the keys make, an ALPHA text beyond the 24 characters
// ALPHA holds or a number line with more digits than entry takes, is none
// the run enters: it stops there, ALPHA and X as they were.
TEST(Run, LongLinesStayWithinWhatAlphaAndARegisterKeep) {
    TestMachine t;
    t->calc.AlphaReg = QStringLiteral("KEPT");
    t->calc.Stack[X] = Cell::number(3);
    for (const QString& code :
         {QStringLiteral("\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123\""),
          QStringLiteral("\"") + QString(100000, 'Q'), QStringLiteral("0.") + QString(250, '7'),
          QStringLiteral("1") + QString(300, '0') + QStringLiteral("E-298")}) {
        Calculator::ExqLine(*t, code);
        EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("NONEXISTENT"));
        EXPECT_EQ(t->calc.AlphaReg, QStringLiteral("KEPT"));
        EXPECT_EQ(t->calc.Stack[X], Cell::number(3));
    }
}

// A number line that no key makes, as a file or an import may hold one, is
// entered by no guess of its first digits (1 234,5 as 1, 16.12.2026 as
// 16.12): a run stops there with NONEXISTENT, as at a line no routine
// answers, the stack as it was and the pointer on the next line, and single
// step refuses it alike. The lines the calculator records run: the keys'
// (either decimal mark, 1E5 for 1E+5, EEX left without digits), and a value
// as it writes one (a clamped line, a pasted number).
TEST(Run, ANumberLineNoKeyMakesStopsTheRunThere) {
    const struct {
        const char* code;
        bool runs;
    } cases[] = {
        {"1 234,5", false},
        {"16.12.2026", false},
        {"1.2.3", false},
        {"1,234.5", false},
        {"5-", false},
        {"1E", false},
        {"12345678901", false},
        {"9.9999999995E99", false},  // beyond the range too: no key makes it either
        {"1e5", false},
        {"1,5", true},
        {"007", true},
        {"1E5", true},
        {"-2E-3", true},
        {"1E+", true},
        {"9.999999999E+99", true},
        {"1.234567891E-05", true},
    };
    const auto written = [](const char* code) {
        return QStringLiteral("r") + Cell::kSep + QString::fromLatin1(code);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TestMachine t;
        addProgram(*t, 0, {"5", QString::fromLatin1(c.code), "6"});
        runFrom(*t, 0, 0);
        runToEnd(*t.clock, *t);
        if (c.runs) {
            EXPECT_FALSE(t->flag(Flags::Message));
            EXPECT_EQ(t->calc.Stack[Y], written(c.code));
            EXPECT_EQ(t->calc.Stack[X], written("6"));
            continue;
        }
        EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("NONEXISTENT"));
        EXPECT_EQ(t->calc.Stack[X], written("5"));
        EXPECT_EQ(t->calc.Stack[Y], Cell::zero());
        EXPECT_EQ(t->calc.currLine, 2);

        // Single step, from the line.
        General::ResetCalcState(*t);
        setPointer(*t, 0, 0, 1);
        press(*t, {kSstKey});
        EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("NONEXISTENT"));
        EXPECT_EQ(t->calc.Stack[X], written("5"));
    }
}

// A number line is range-tested as a keyed number is when its entry closes:
// beyond 9.999999999E99 the run stops with OUT OF RANGE before the stack
// moves, or, while flag 24 is set, the line enters as that magnitude; below
// 1E-99 it enters as 0. Within the range it enters as it is written.
TEST(Run, ANumberLineGoesThroughTheRangeTest) {
    const auto written = [](const char* code) {
        return QStringLiteral("r") + Cell::kSep + QString::fromLatin1(code);
    };
    const struct {
        const char* name;
        QString code;
        bool flag24;
        QString x;  // what the line enters; empty: refused
    } cases[] = {
        {"beyond", "7249E99", false, {}},
        {"beyond, flag 24", "7249E99", true, Cell::number(9.999999999e99)},
        {"beyond negative, flag 24", "-7249E99", true, Cell::number(-9.999999999e99)},
        {"below", "-1E-100", false, Cell::number(0.0)},
        {"the largest", "9.999999999E99", false, written("9.999999999E99")},
        {"the smallest", "-1,0E-99", false, written("-1,0E-99")},
        {"zero", "0", false, written("0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        t->setFlag(Flags::RangeIgnore, c.flag24);
        addProgram(*t, 0, {"5", c.code, "6"});
        runFrom(*t, 0, 0);
        runToEnd(*t.clock, *t);
        if (c.x.isEmpty()) {
            EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("OUT OF RANGE"));
            EXPECT_EQ(t->calc.Stack[X], written("5"));
            EXPECT_EQ(t->calc.Stack[Y], Cell::zero());
            EXPECT_EQ(t->calc.currLine, 2);  // on the line after the refused one
        } else {
            EXPECT_FALSE(t->flag(Flags::Message));
            EXPECT_EQ(t->calc.Stack[Y], c.x);
            EXPECT_EQ(t->calc.Stack[X], written("6"));
        }
    }
}

// 7249 EEX 99 keyed in PRGM mode is refused as a pasted one is, by the key
// that would record it: OUT OF RANGE and no line (PRGM mode stays on), or
// with flag 24 the line of the largest magnitude, which the run enters.
TEST(Run, ANumberKeyedInProgramModeBeyondTheRangeIsRefusedAsItIsRecorded) {
    for (const bool flag24 : {false, true}) {
        SCOPED_TRACE(flag24 ? "flag 24 set" : "flag 24 clear");
        TestMachine t;
        t->setFlag(Flags::RangeIgnore, flag24);
        press(*t, {Key::Prgm, Key::D7, Key::D2, Key::D4, Key::D9, Key::Eex, Key::D9, Key::D9,
                   Key::Prgm});
        const auto& programs = t->calc.userMemory().Prg;
        if (!flag24) {
            EXPECT_TRUE(programs.empty());
            EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("OUT OF RANGE"));
            EXPECT_TRUE(t->flag(Flags::Program));
            continue;
        }
        ASSERT_EQ(programs.size(), 1u);
        EXPECT_EQ(programs[0]->Listing, QStringList{"9.999999999E+99"});
        t->calc.Stack[X] = Cell::number(5);
        t->calc.currLine = 0;
        press(*t, {Key::RunStop});
        runToEnd(*t.clock, *t);
        EXPECT_EQ(Cell::value(t->calc.Stack[X]), 9.999999999e99);
        EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral(" 9.9999    99"));
    }
}

TEST(Run, ANumberLineLiftsOnlyWhenLiftIsEnabled) {
    TestMachine t;
    t->calc.Stack[X] = Cell::number(9);
    t->calc.Stack[Y] = Cell::number(8);
    t->calc.bLift = false;
    Calculator::ExqLine(*t, QStringLiteral("5"));
    EXPECT_EQ(t->calc.Stack[Y], Cell::number(8));
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("5"));
    EXPECT_TRUE(t->calc.bLift);
}

// A word no key makes a line of stops the run with NONEXISTENT, and so does
// an ALPHA text line with more after its closing quote: neither runs as
// something else.
TEST(Run, AnUnknownWordStopsTheRun) {
    for (const char* code : {".", "FOO", "\"AB\"C", "GTO \"T2\""}) {
        TestMachine t;
        addProgram(*t, 0, {withComment(QString::fromUtf8(code), "comment"), "7", "LBL\"T2\""});
        t->calc.bLift = false;
        runFrom(*t, 0, 0);
        runToEnd(*t.clock, *t);
        EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("NONEXISTENT")) << code;
        EXPECT_EQ(t->calc.Stack[X], Cell::zero()) << code;
        EXPECT_EQ(t->calc.AlphaReg, QString()) << code;
    }
}

// A program's ASN assigns the key its line names by its code, the shifted
// half for a minus, whether the line runs or is single-stepped; the Σ+ key
// (index 0) is left alone. A code no key has (a file's line) assigns nothing.
TEST(Run, AsnInAProgramAssignsTheKeyItsLineNames) {
    const int key72 = KeyTable::indexOfCode(72);
    const struct {
        const char* line;
        int key;
        int field;  // 0: the normal half, 2: the shifted one
    } cases[] = {
        {"ASN\"COS\" 72", key72, 0},
        {"ASN\"TAN\" -72", key72, 2},
        {"ASN\"LN\" 41", KeyTable::indexOfCode(41), 0},
        {"ASN\"COS\" 99", -1, 0},
    };
    for (const auto& c : cases) {
        for (const bool step : {false, true}) {
            SCOPED_TRACE(std::string(c.line) + (step ? " stepped" : " run"));
            TestMachine t;
            addProgram(*t, 0, {QString::fromUtf8(c.line), "7"});
            if (step) {
                setPointer(*t, 0, 0, 0);
                press(*t, {kSstKey});
            } else {
                runFrom(*t, 0, 0);
                runToEnd(*t.clock, *t);
            }
            const QStringList& asn = *t->sim.USERASN;
            for (int i = 0; i < KeyTable::kAssignable; ++i) {
                const QString function = asn.value(i).section(QChar(0), c.field, c.field);
                EXPECT_EQ(function.isEmpty(), i != c.key) << "key index " << i;
            }
            if (c.key < 0) EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("NONEXISTENT"));
        }
    }
}

TEST(Run, AnEmptyLineOnlyLeavesATraceLine) {
    for (const char* code : {""}) {
        TestMachine t;
        traceOn(*t);
        addProgram(*t, 0, {withComment(QString::fromUtf8(code), "comment"), "7"});
        t->calc.bLift = false;
        runFrom(*t, 0, 0);
        t->tape.clear();
        runToEnd(*t.clock, *t);
        EXPECT_EQ(t->calc.errCode, 0) << code;
        EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("7")) << code;
        EXPECT_EQ(tapeLines(*t).value(0), QString::fromUtf8(code) + QLatin1Char('|')) << code;
    }
}

TEST(Run, TheRunningIndicatorStepsThroughTwelvePositions) {
    EXPECT_EQ(Calculator::RunIndicator(0), QChar(127) + QString(11, QLatin1Char(' ')));
    EXPECT_EQ(Calculator::RunIndicator(11), QString(11, QLatin1Char(' ')) + QChar(127));
    EXPECT_EQ(Calculator::RunIndicator(3).indexOf(QChar(127)), 3);

    TestMachine t;
    RecordingView view;
    t->setView(&view);
    addProgram(*t, 0, QStringList(14, QStringLiteral("1")));
    t->sim.Counter = 10;
    runFrom(*t, 0, 0);
    t.clock->advance(30);
    ASSERT_EQ(view.drawn.size(), 3u);
    EXPECT_EQ(view.drawn[0].indexOf(QChar(127)), 10);
    EXPECT_EQ(view.drawn[1].indexOf(QChar(127)), 11);
    EXPECT_EQ(view.drawn[2].indexOf(QChar(127)), 0);

    // A message put up as a text cell stays on the display while it runs.
    t->calc.DispReg = Cell::text(QStringLiteral("HELLO"));
    const int displays = view.displays;
    t.clock->advance(10);
    EXPECT_EQ(view.drawn.size(), 3u);
    EXPECT_GT(view.displays, displays);
    t->setView(nullptr);
}

TEST(Run, APointerIntoALineOrProgramThatHasGoneEndsTheRun) {
    // The listing shortened while the run was paused; the module unplugged.
    for (int variant = 0; variant < 3; ++variant) {
        TestMachine t;
        addProgram(*t, 0, {"1", "2", "3"});
        addProgram(*t, 1, {"1", "2", "3"});
        runFrom(*t, 0, 0);
        setPointer(*t, variant == 2 ? 1 : 0, 0, 2);
        if (variant == 0) t->calc.userMemory().Prg[0]->Listing = {QStringLiteral("9")};
        if (variant == 1) t->calc.userMemory().Prg.clear();
        if (variant == 2) t->calc.CModules.pop_back();
        t->calc.Sequence = QStringLiteral("junk");
        t.clock->advance(10);
        EXPECT_FALSE(t->sim.bRun) << variant;
        EXPECT_FALSE(t->sim.TRun->isActive()) << variant;
        EXPECT_EQ(t->calc.Sequence, QString()) << variant;
        EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("+0")) << variant;
    }
}

TEST(Run, AReturnLinkThatPointsNowhereIsDropped) {
    TestMachine t;
    ProgramPtr prg = addProgram(*t, 0, {"1", "2"});
    prg->BackModIndex = 0;
    prg->BackPrgIndex = 5;
    prg->BackLineIndex = 3;
    runFrom(*t, 0, 0);
    t.clock->advance(10);
    EXPECT_FALSE(prg->hasReturnLink());

    ProgramPtr other = addProgram(*t, 0, {"1"});
    other->BackModIndex = 0;
    other->BackPrgIndex = 0;
    other->BackLineIndex = 1;  // a line that exists: kept
    setPointer(*t, 0, 1, 0);
    t.clock->advance(10);
    EXPECT_TRUE(other->hasReturnLink());
}

namespace {

// A run whose ending tick finds an error code left standing, as a script line
// that does not compile leaves it; the tape empty before that tick.
void endWithErrorLeftStanding(TestMachine& t) {
    traceOn(*t);
    addProgram(*t, 0, {"1", "2"});
    runFrom(*t, 0, 0);
    t.clock->advance(10);
    t->calc.errCode = 13;
    t->sim.bRun = false;
    t->tape.clear();
    t.clock->advance(10);
}

}  // namespace

TEST(Run, AnErrorLeftStandingIsReportedByTheEndingTick) {
    TestMachine t;
    endWithErrorLeftStanding(t);
    EXPECT_FALSE(t->sim.TRun->isActive());
    EXPECT_EQ(t->calc.errCode, 0);
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("ROM"));
    EXPECT_EQ(tapeLines(*t).last(), QStringLiteral("***ERROR***|ROM"));
}

TEST(Run, AnErrorLeftStandingAndAbsorbedByFlag25PrintsNoErrorReport) {
    TestMachine t;
    t->setFlag(Flags::ErrorIgnore, true);
    endWithErrorLeftStanding(t);
    EXPECT_FALSE(t->sim.TRun->isActive());
    EXPECT_EQ(t->calc.errCode, 0);
    EXPECT_EQ(tapeLines(*t), QStringList{QStringLiteral("Error Overrun|")});
}

TEST(Run, RunStopStartsFromTheCurrentLineOrClearsTheDisplay) {
    TestMachine t;
    t->calc.DispReg = Cell::text(QStringLiteral("R/S"));
    Calculator::RUNSTOP(*t, true);  // no program selected
    EXPECT_EQ(t->calc.DispReg, QString());
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_FALSE(t->sim.TRun->isActive());

    addProgram(*t, 0, {"1", "2", "3"});
    runFrom(*t, 0, 1);
    runToEnd(*t.clock, *t);
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("3"));
    EXPECT_EQ(payloadOf(t->calc.Stack[Y]), QStringLiteral("2"));
    EXPECT_EQ(payloadOf(t->calc.Stack[VarsCalculator::Z]), QStringLiteral("+0"));

    // From the top of a program the first tick finds no line: the run is over.
    runFrom(*t, 0, -1);
    t.clock->advance(10);
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_FALSE(t->sim.TRun->isActive());
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("3"));
}

// XEQ "T" stops at STOP; R/S goes on from there. The run drops R/S's own
// text, as XEQ drops its prompt: at the end the display shows X, or what the
// program itself put there.
TEST(Run, ARunGoneOnWithRunStopEndsShowingXOrItsOwnDisplay) {
    const struct {
        const char* row;
        QStringList tail;
        QString shown;
    } rows[] = {
        {"a number line", {"2"}, "2.0000"},
        {"a number line, then RTN", {"2", "RTN"}, "2.0000"},
        {"an ALPHA line", {"3", "\"ABC\""}, "3.0000"},
        {"a script line", {"2", "ROM RB:SR(1)=SR(1)*21"}, "42.0000"},
        {"PSE", {"3", "PSE"}, "3.0000"},
        {"VIEW", {"VIEW 01"}, "9.0000"},
        {"PROMPT", {"\"HELLO\"", "PROMPT"}, "HELLO"},
        {"an error", {"0", "1/X"}, "DATA ERROR"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        TestMachine t;
        t->calc.MREG[1] = Cell::number(9);
        addCurrentProgram(*t, QStringList{"LBL\"T\"", "STOP"} + row.tail);
        press(*t, {Key::Xeq, Key::Alpha, 54, Key::Alpha});
        runToEnd(*t.clock, *t);
        press(*t, {Key::RunStop});
        runToEnd(*t.clock, *t);
        EXPECT_EQ(Calculator::DisplayText(*t).trimmed(), row.shown);
    }
}

TEST(Run, TheRunStopKeyEndsARunAndRecordsStopInProgramMode) {
    TestMachine t;
    traceOn(*t);
    addProgram(*t, 0, QStringList(50, QStringLiteral("1")));
    setPointer(*t, 0, 0, 0);
    press(*t, {Key::RunStop});
    EXPECT_TRUE(t->sim.bRun);
    t.clock->advance(30);
    press(*t, {Key::RunStop});
    runToEnd(*t.clock, *t);
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_EQ(t->calc.currLine, 3);
    EXPECT_TRUE(tapeLines(*t).contains(QStringLiteral("STOP Program|")));

    press(*t, {Key::Prgm, Key::RunStop});
    EXPECT_EQ(t->calc.userMemory().Prg[0]->Listing.at(4), QStringLiteral("STOP"));
    EXPECT_FALSE(t->sim.bRun);
}

TEST(Run, PauseHoldsTheRunForOneSecondAndGoesOn) {
    TestMachine t;
    addProgram(*t, 0, {"1", "PSE", "2"});
    runFrom(*t, 0, 0);
    t.clock->advance(20);  // 1, then PSE
    EXPECT_TRUE(t->sim.bRun);
    EXPECT_FALSE(t->sim.TRun->isActive());
    t.clock->advance(999);
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("1"));
    t.clock->advance(1);  // the pause is over: the timer ticks again
    EXPECT_TRUE(t->sim.TRun->isActive());
    t.clock->advance(10);
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("2"));
    runToEnd(*t.clock, *t);
    EXPECT_EQ(t.clock->nowMs(), 1040);
}

TEST(Run, AStopDuringThePauseIsNotUndoneWhenThePauseEnds) {
    TestMachine t;
    addProgram(*t, 0, {"PSE", "2"});
    runFrom(*t, 0, 0);
    t.clock->advance(10);
    press(*t, {Key::RunStop});
    EXPECT_FALSE(t->sim.bRun);
    t.clock->advance(2000);
    EXPECT_FALSE(t->sim.TRun->isActive());
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("+0"));
}

TEST(Run, PauseFromTheKeyboardShowsItsTextAndStartsNothing) {
    TestMachine t;
    Calculator::PSE(*t, false);
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("PSE"));
    EXPECT_FALSE(t->calc.DownAction);
    EXPECT_EQ(Calculator::PSE(*t, true), 0);
    EXPECT_FALSE(t->sim.bRun);
    t.clock->advance(1000);
    EXPECT_FALSE(t->sim.TRun->isActive());
    EXPECT_EQ(t->calc.Sequence, QString());

    t->setFlag(Flags::Program, true);
    Calculator::PSE(*t, false);
    Calculator::PSE(*t, true);
    EXPECT_EQ(t->calc.userMemory().Prg.at(0)->Listing, QStringList{QStringLiteral("PSE")});
}

TEST(Run, XeqTakesItsLabelFromARegisterOrTheInstruction) {
    const struct {
        const char* instruction;
        QString cell;  // register 5, or X for the stack forms
        const char* tape;
    } cases[] = {
        {"XEQ IND 05", Cell::number(7), "Run Local Label 07"},
        {"XEQ IND 05", Cell::number(7.9), "Run Local Label 07"},
        {"XEQ IND 05", Cell::number(123), "Run Global Label 123"},
        {"XEQ IND 05", Cell::text(QStringLiteral("ABC")), "Run Global Label ABC"},
        {"XEQ IND X", Cell::text(QStringLiteral("ABC")), "Run Global Label ABC"},
        {"XEQ IND X", Cell::number(7), "Run Local Label 07"},
        {"XEQ 07", QString(), "Run Local Label 07"},
        {"XEQ\"ABC\"", QString(), "Run Global Label ABC"},
        {"XEQ\"ab c\"", QString(), "Run Global Label ab c"},
        {"XEQ\"F\"", QString(), "Run Global Label F"},
        {"XEQ a", QString(), "Run Local Label a"},
    };
    for (const auto& c : cases) {
        TestMachine t;
        traceOn(*t);
        addProgram(*t, 0, {"1", "LBL 07", "LBL a", "2"});
        ProgramPtr named =
            addProgram(*t, 0, {"LBL\"ABC\"", "LBL\"123\"", "LBL\"ab c\"", "LBL\"F\"", "3"});
        named->BackModIndex = 0;
        named->BackPrgIndex = 0;
        t->calc.MREG[5] = c.cell;
        t->calc.Stack[X] = c.cell;
        setPointer(*t, 0, 0, 0);
        EXPECT_EQ(releaseXeq(*t, QString::fromUtf8(c.instruction)), 0) << c.instruction;
        EXPECT_EQ(tapeLines(*t).value(0), QString::fromUtf8(c.tape) + QLatin1Char('|'))
            << c.instruction;
        EXPECT_TRUE(t->sim.bRun) << c.instruction;
        EXPECT_TRUE(t->sim.TRun->isActive()) << c.instruction;
        EXPECT_EQ(t->calc.Sequence, QString()) << c.instruction;
        // A run started from the keyboard has no return link.
        ProgramClass* started = Calculator::PointedProgram(*t);
        ASSERT_NE(started, nullptr);
        EXPECT_FALSE(started->hasReturnLink()) << c.instruction;
        EXPECT_EQ(started->BackLineIndex, 0) << c.instruction;
    }
}

TEST(Run, XeqRefusesMissingLabelsAndRegisters) {
    TestMachine t;
    traceOn(*t);
    addProgram(*t, 0, {"LBL G", "1"});
    setPointer(*t, 0, 0, 1);
    EXPECT_EQ(releaseXeq(*t, QStringLiteral("XEQ\"F\"")), 4);
    EXPECT_EQ(tapeLines(*t), QStringList{QStringLiteral("XEQ\"F\"|")});
    EXPECT_EQ(t->calc.currLine, 1);
    EXPECT_EQ(releaseXeq(*t, QStringLiteral("XEQ 12")), 4);
    EXPECT_EQ(tapeLines(*t).size(), 1);  // a local label prints nothing

    for (const char* reg : {"256", "-1"}) {
        t->calc.DispReg = Cell::text(QStringLiteral("XEQ IND"));
        EXPECT_EQ(releaseXeq(*t, QStringLiteral("XEQ IND ") + QString::fromUtf8(reg)), 4);
        EXPECT_EQ(t->calc.DispReg, QString());
        EXPECT_EQ(t->calc.Sequence, QString());
    }
    EXPECT_FALSE(t->sim.bRun);

    // An empty label: the instruction goes to the tape and nothing else.
    t->tape.clear();
    t->calc.MREG[3] = Cell::text(QString());
    t->calc.bLift = false;
    EXPECT_EQ(releaseXeq(*t, QStringLiteral("XEQ IND 03")), 0);
    EXPECT_EQ(tapeLines(*t), QStringList{QStringLiteral("XEQ IND 03|")});
    EXPECT_TRUE(t->calc.bLift);
}

TEST(Run, ProgramModeRecordsXeqWithQuotedLocalLettersInThePlainForm) {
    const struct {
        const char* keyed;
        const char* recorded;
    } cases[] = {
        {"XEQ\"A\"", "XEQ A"},      {"XEQ\"e\"", "XEQ e"},        {"XEQ\"J\"", "XEQ J"},
        {"XEQ\"AB\"", "XEQ\"AB\""}, {"XEQ\"f\"", "XEQ\"f\""},     {"XEQ\"A,B\"", "XEQ\"A,B\""},
        {"XEQ 05", "XEQ 05"},       {"XEQ IND 05", "XEQ IND 05"},
    };
    for (const auto& c : cases) {
        TestMachine t;
        t->setFlag(Flags::Program, true);
        EXPECT_EQ(releaseXeq(*t, QString::fromUtf8(c.keyed)), 0);
        EXPECT_EQ(t->calc.userMemory().Prg.at(0)->Listing.value(0), QString::fromUtf8(c.recorded))
            << c.keyed;
        EXPECT_FALSE(t->sim.bRun);
        EXPECT_TRUE(t->calc.DownAction);
    }
}

TEST(Run, XeqInARunningProgramLinksTheCalledProgramBack) {
    TestMachine t;
    traceOn(*t);
    addProgram(*t, 0, {"1", "XEQ\"SUB\"", "3"});
    ProgramPtr sub = addProgram(*t, 0, {"LBL\"SUB\"", "2"});
    runFrom(*t, 0, 0);
    t.clock->advance(20);
    // The pointer is past the label, and the called program knows the caller.
    EXPECT_EQ(t->calc.currPrg, 1);
    EXPECT_EQ(t->calc.currLine, 1);
    EXPECT_EQ(sub->BackModIndex, 0);
    EXPECT_EQ(sub->BackPrgIndex, 0);
    EXPECT_EQ(sub->BackLineIndex, 1);
    EXPECT_TRUE(tapeLines(*t).contains(QStringLiteral("XEQ Program SUB|")));
}

TEST(Run, XeqDuringAPauseCallsIntoTheRunAndStartsNoSecondTimer) {
    TestMachine t;
    addProgram(*t, 0, {"PSE", "1", "LBL 05", "7"});
    runFrom(*t, 0, 0);
    t.clock->advance(10);
    ASSERT_TRUE(t->sim.bRun);
    ASSERT_FALSE(t->sim.TRun->isActive());
    // The keyboard works during the pause: the XEQ joins the paused run.
    releaseXeq(*t, QStringLiteral("XEQ 05"));
    EXPECT_FALSE(t->sim.TRun->isActive());
    EXPECT_EQ(t->calc.currLine, 2);
    t.clock->advance(1000);
    EXPECT_TRUE(t->sim.TRun->isActive());
    EXPECT_EQ(t.clock->activeCount(), 1);
    t.clock->advance(20);
    // The run goes on at the label.
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("7"));
}

// Keys pressed in a pause whose function leaves the name its press showed
// standing (a test answers only outside a run, XEQ calls into the run): the
// release takes the name away, the pause shows X, and the run's end what the
// run left.
TEST(Run, AKeyPressedInAPauseLeavesNoNameOnTheDisplay) {
    struct Case {
        const char* name;
        std::initializer_list<int> keys;
        const char* lastX;  // what the run leaves
    };
    const Case cases[] = {
        {"X=Y?", {Key::Shift, Key::Minus}, "8"},
        // The call returns after the pause's line, past the 8.
        {"XEQ 05", {Key::Xeq, Key::D0, Key::D5}, "7"},
    };
    const auto shownX = [](const Machine& m) {
        return General::FNum(m, Cell::decimal(m.calc.Stack[X]), false);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        addProgram(*t, 0, {"9", "PSE", "8", "RTN", "LBL 05", "7", "RTN"});
        runFrom(*t, 0, 0);
        t.clock->advance(20);  // 9, then PSE
        ASSERT_FALSE(t->sim.TRun->isActive());
        press(*t, c.keys);
        EXPECT_EQ(Calculator::DisplayText(*t), shownX(*t));
        runToEnd(*t.clock, *t);
        EXPECT_EQ(payloadOf(t->calc.Stack[X]), QString::fromLatin1(c.lastX));
        EXPECT_EQ(Calculator::DisplayText(*t), shownX(*t));
    }
}

// The program run with labels, subroutines, tests and loops, traced.
class RunWithControl : public ::testing::Test {
  protected:
    void SetUp() override { traceOn(*t); }
    TestMachine t;
};

TEST_F(RunWithControl, SubroutineConditionalSkipAndLoopRunToTheExpectedStackAndTape) {
    // Adds 2 to R01 three times through a local subroutine, counted by ISG;
    // then a false test skips the line 99.
    addProgram(*t, 0, {"LBL\"SUM\"", "0",      "STO 01", "1.003", "STO 00", "LBL 01", "XEQ 02",
                       "ISG 00",     "GTO 01", "RCL 01", "7",     "X<Y?",   "99",     "RCL 01",
                       "END",        "LBL 02", "RCL 01", "2",     "+",      "STO 01", "RTN"});
    releaseXeq(*t, QStringLiteral("XEQ\"SUM\""));
    runToEnd(*t.clock, *t);
    EXPECT_EQ(t->calc.errCode, 0);
    EXPECT_EQ(t->calc.MREG[1], Cell::number(6));
    EXPECT_EQ(t->calc.Stack[X], Cell::number(6));
    EXPECT_EQ(payloadOf(t->calc.Stack[Y]), QStringLiteral("7"));  // 99 was skipped
    // END put the pointer on the first line; the tick's advance passed it.
    EXPECT_EQ(t->calc.currLine, 1);
    EXPECT_FALSE(t->sim.bRun);
    const QStringList tape = tapeLines(*t);
    EXPECT_EQ(tape.first(), QStringLiteral("Run Global Label SUM|"));
    EXPECT_EQ(tape.count(QStringLiteral("Subroutine 02|")), 3);
    EXPECT_EQ(tape.last(),
              QStringLiteral("END Program|X=") + General::NumBuild(*t, Cell::number(6), false));
}

TEST_F(RunWithControl, TwoNestedLocalCallsReturnOneLevelOnly) {
    addProgram(
        *t, 0,
        {"LBL 01", "XEQ 02", "1", "RTN", "LBL 02", "XEQ 03", "2", "RTN", "LBL 03", "3", "RTN"});
    setPointer(*t, 0, 0, 0);
    releaseXeq(*t, QStringLiteral("XEQ 01"));
    runToEnd(*t.clock, *t);
    // 03 returned into 02; 02's RTN found no link (the call of 03 took it)
    // and ended the run, so the line 1 after XEQ 02 never ran.
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("2"));
    EXPECT_EQ(payloadOf(t->calc.Stack[Y]), QStringLiteral("3"));
    EXPECT_EQ(payloadOf(t->calc.Stack[VarsCalculator::Z]), QStringLiteral("+0"));
    EXPECT_EQ(t->calc.currLine, 1);
    EXPECT_TRUE(tapeLines(*t).last().startsWith(QStringLiteral("END Program|")));
}

TEST_F(RunWithControl, AFalseTestOnTheSecondToLastLineSkipsTheLastAndEndsTheRun) {
    addProgram(*t, 0, {"LBL\"T\"", "1", "2", "X<Y?", "99"});
    releaseXeq(*t, QStringLiteral("XEQ\"T\""));
    runToEnd(*t.clock, *t);
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("2"));
    EXPECT_EQ(t->calc.currLine, 0);
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_EQ(t->calc.errCode, 0);
}

TEST_F(RunWithControl, CallsThroughProgramsReturnToTheCaller) {
    addProgram(*t, 0, {"LBL\"AA\"", "XEQ\"BB\"", "1", "END"});
    ProgramPtr b = addProgram(*t, 0, {"LBL\"BB\"", "2", "RTN"});
    releaseXeq(*t, QStringLiteral("XEQ\"AA\""));
    runToEnd(*t.clock, *t);
    EXPECT_EQ(payloadOf(t->calc.Stack[X]), QStringLiteral("1"));
    EXPECT_EQ(payloadOf(t->calc.Stack[Y]), QStringLiteral("2"));
    EXPECT_EQ(t->calc.currPrg, 0);
    EXPECT_FALSE(b->hasReturnLink());
}

}  // namespace

TEST(Run, ScriptLinesRunInTheProgramAndACompileErrorEndsIt) {
    TestMachine t;
    addProgram(*t, 0, {"2", "ROM RB:SR(1)=SR(1)*21", "ROM RB:Dim ( bad", "7"});
    runFrom(*t, 0, 0);
    runToEnd(*t.clock, *t);

    EXPECT_DOUBLE_EQ(Cell::value(t->calc.Stack[X]), 42.0);  // the 7 never ran
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_EQ(t->calc.DispReg, "ROM");
}
