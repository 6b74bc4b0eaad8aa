/*
 * Drives the dispatcher that turns a key, a name or a running program line into an action. Apart
 * from the first test, which checks plain text splitting, the tests build a fresh TestMachine,
 * bring it into a state by key presses or by setting fields, and then press keys or call
 * ExqFunction, ExqBuildin or ExqExtension directly. They read the outcome from Sequence, DispReg,
 * the stack, the flags, the tape and the program listing. A key press has two halves: keyDown
 * closes an open entry and previews the function, and keyUp runs or records it, so checks placed
 * between the two see the preview alone.
 */
#include "engine/Dispatch.h"
#include "core/Cell.h"
#include "core/NumberFormat.h"
#include "core/ProgramEditing.h"
#include "engine/Entry.h"
#include "functions/Builtins.h"
#include "support/KeyPress.h"
#include "support/Printer.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

constexpr int X = VarsCalculator::X;

// The expected words fit one rule: text before a quote is kept whole, so XEQ "A" gives "XEQ " with
// its trailing space; without a quote the word ends at the first space, so GTO. 134 gives "GTO."
// with its point.
TEST(Dispatch, FunctionWordOfAnInstruction) {
    const struct {
        const char* instruction;
        const char* word;
    } cases[] = {
        {"SIN", "SIN"},           {"STO IND 05", "STO"}, {"LBL\"ABC\"", "LBL"},
        {"XEQ \"A\"", "XEQ "},    {"GTO. 134", "GTO."},  {"", ""},
        {"ASN\"AB\" -32", "ASN"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Calculator::FunctionWord(QString::fromLatin1(c.instruction)),
                  QString::fromLatin1(c.word))
            << c.instruction;
}

TEST(Dispatch, ANumberEntryReachesXWithItsTapeLineBeforeTheNextFunction) {
    TestMachine t;
    attachPrinter(*t);
    press(*t, {Key::D1, Key::D2});
    // The key is never released, so the single tape row shows that the entry closes and prints on
    // the way down, before SIN itself has run.
    keyDown(*t, Key::Sin);
    EXPECT_FALSE(t->sim.bNedit);
    EXPECT_EQ(t->calc.Stack[X], Cell::number(12));
    ASSERT_EQ(t->tape.rowCount(), 1);
    EXPECT_EQ(t->tape.rows()[0].left, QString());
    EXPECT_EQ(t->tape.rows()[0].right,
              QStringLiteral("X=") + General::NumBuild(*t, Cell::number(12), false));
}

// An ALPHA entry stays open through a function's press in ALPHA mode and
// ends when the function runs: its "X=" line is printed once, before the
// function's own.
TEST(Dispatch, AnAlphaEntryPrintsItsTapeLineOnceWhenTheFunctionRuns) {
    constexpr int kA = 11, kB = 12;
    const struct {
        const char* name;
        std::vector<int> keys;
        const char* function;
    } cases[] = {
        {"ASTO, through its prompt", {Key::Shift, Key::Sto, Key::D0, Key::D1}, "ASTO 01"},
        {"AVIEW", {Key::Shift, Key::RunStop}, "AVIEW"},
    };
    for (const auto& c : cases) {
        TestMachine t;
        attachPrinter(*t);
        press(*t, {Key::Alpha, kA, kB});
        // Without an open entry there would be no pending X= line, and the checks below would
        // prove nothing.
        ASSERT_TRUE(t->sim.bAedit) << c.name;
        for (int key : c.keys)
            press(*t, {key});
        // Both tape columns are joined with a bar so that one string compares them together; an X=
        // row has an empty left column and therefore begins with the bar.
        QStringList lines;
        for (const auto& row : t->tape.rows())
            lines << row.left + QLatin1Char('|') + row.right;
        // Built from X after the run, which works because neither ASTO nor AVIEW changes X.
        const QString x = QStringLiteral("|X=") + General::NumBuild(*t, t->calc.Stack[X], false);
        EXPECT_EQ(lines.count(x), 1) << c.name << ": " << lines.join(" / ").toStdString();
        ASSERT_GE(lines.size(), 2) << c.name;
        EXPECT_EQ(lines[0], x) << c.name;
        EXPECT_TRUE(lines[1].startsWith(QLatin1String(c.function))) << c.name;
    }
}

TEST(Dispatch, AnEntryIsReadWithEitherDecimalMark) {
    for (const char* text : {"+1.5", "+1,5"}) {
        TestMachine t;
        // An open entry is imitated by hand: the flag plus the text in Sequence. Keys would insert
        // just the locale's own mark, so the other one could not be tested that way.
        t->sim.bNedit = true;
        t->calc.Sequence = QString::fromLatin1(text);
        Calculator::ExqFunction(*t, false, 0, QStringLiteral("AON"));
        EXPECT_EQ(t->calc.Stack[X], Cell::number(1.5)) << text;
    }
}

TEST(Dispatch, ProgramModeRecordsTheEntryAndThenTheFunction) {
    if (!Builtins::find(QStringLiteral("SIN"))) FAIL() << "SIN missing";
    TestMachine t;
    press(*t, {Key::Prgm, Key::D1, Key::D2});
    keyDown(*t, Key::Sin);
    const auto& prgs = t->calc.userMemory().Prg;
    if (prgs.empty()) FAIL() << "line insertion missing";
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("SIN"));
    keyUp(*t, Key::Sin);
    // Looked up after keyUp, because SIN joins the listing at the release.
    const QStringList& listing = prgs[size_t(t->calc.currPrg)]->Listing;
    ASSERT_GE(listing.size(), 2);
    // Fields of a line are separated by a null character and the first is the instruction.
    // Counting from the end keeps the check independent of whatever stands before the two new
    // lines.
    EXPECT_EQ(listing[listing.size() - 2].section(QChar(0), 0, 0), QStringLiteral("12"));
    EXPECT_EQ(listing.last().section(QChar(0), 0, 0), QStringLiteral("SIN"));
    EXPECT_EQ(t->calc.Stack[X], Cell::zero());
}

TEST(Dispatch, AGlobalLabelWinsOverABuiltinOutsideProgramMode) {
    TestMachine t;
    attachPrinter(*t);
    addCurrentProgram(*t, {QStringLiteral("LBL\"SIN\""), QStringLiteral("END")});
    if (ProgramEditing::FindLabel(*t, QStringLiteral("SIN"), true) != 0)
        FAIL() << "label search missing";
    // The label shares its name with a builtin. The press only previews and speaks it; the release
    // starts the program run, seen in bRun and the active TRun timer.
    keyDown(*t, Key::Sin);
    EXPECT_EQ(t->calc.DispReg, Cell::text(QStringLiteral("SIN")));
    EXPECT_EQ(t.speech->said.back(), std::make_pair(QStringLiteral("Run SIN"), true));
    keyUp(*t, Key::Sin);
    EXPECT_TRUE(t->sim.bRun);
    EXPECT_TRUE(t->sim.TRun->isActive());
    EXPECT_EQ(t->tape.rows().back().left, QStringLiteral("Run Label SIN"));
}

TEST(Dispatch, InProgramModeTheBuiltinIsMeant) {
    if (!Builtins::find(QStringLiteral("SIN"))) FAIL() << "SIN missing";
    TestMachine t;
    addCurrentProgram(*t, {QStringLiteral("LBL\"SIN\""), QStringLiteral("END")});
    // Same key and same label as in the test above, so the Program flag alone makes the
    // difference: SIN is taken as an instruction and nothing starts running.
    t->setFlag(Flags::Program, true);
    keyDown(*t, Key::Sin);
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("SIN"));
    keyUp(*t, Key::Sin);
    EXPECT_FALSE(t->sim.bRun);
}

TEST(Dispatch, PrinterFunctionsExistOnlyWithThePrinterAttached) {
    TestMachine t;
    Calculator::ExqBuildin(*t, QStringLiteral("PRX"), 0, false);
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("XEQ\"PRX\""));
    // Checked only now because the first half holds with or without the builtin: while the printer
    // is absent, PRX is treated like an unknown name.
    if (!Builtins::find(QStringLiteral("PRX"))) FAIL() << "PRX missing";
    t->setFlag(Flags::Printer, true);
    Calculator::ExqBuildin(*t, QStringLiteral("PRX"), 0, false);
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("PRX"));
}

TEST(Dispatch, AnUnknownNameOnlyShowsItsCallAtPreviewAndCallsXeqAtRelease) {
    TestMachine t;
    t->calc.Sequence = QStringLiteral("XEQ 01");  // stale
    // The last argument separates the two halves of a press: false previews and returns 0, true
    // acts and returns 4 for a name that nothing answers to.
    EXPECT_EQ(Calculator::ExqBuildin(*t, QStringLiteral("NOSUCH"), 0, false), 0);
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("XEQ\"NOSUCH\""));
    EXPECT_EQ(t->calc.DispReg, Cell::text(QStringLiteral("XEQ\"NOSUCH\"")));
    EXPECT_FALSE(t->calc.DownAction);
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_EQ(Calculator::ExqBuildin(*t, t->calc.Sequence, 0, true), 4);
}

TEST(Dispatch, NamesCompareWithoutLetterCase) {
    TestMachine t;
    Calculator::ExqBuildin(*t, QStringLiteral("aon"), 0, false);
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("AON"));
    EXPECT_EQ(t->calc.DispReg, Cell::text(QStringLiteral("AON")));
}

TEST(Dispatch, ARunningLineDispatchesTheWordOfItsInstruction) {
    TestMachine t;
    t->sim.bRun = true;
    t->sim.TRun->start(10, Timer::Mode::Multiple);
    t->calc.Sequence = QStringLiteral("AON");
    t->sim.bNedit = true;  // never closed by a program line
    // The passed name and the line in Sequence disagree on purpose. With true as the first
    // argument the line wins, so AON sets the Alpha flag although AOFF was handed in.
    Calculator::ExqFunction(*t, true, 0, QStringLiteral("AOFF"));
    EXPECT_TRUE(t->flag(Flags::Alpha));
}

TEST(Dispatch, AlphaEntryStaysOpenThroughFunctionsInAlphaModeOnly) {
    for (bool alpha : {true, false}) {
        TestMachine t;
        t->setFlag(Flags::Alpha, alpha);
        t->sim.bAedit = true;
        // AON switches ALPHA on itself, so the false round shows that the decision uses the flag
        // as it stood before the function ran.
        Calculator::ExqFunction(*t, false, 0, QStringLiteral("AON"));
        EXPECT_EQ(t->sim.bAedit, alpha);
    }
}

TEST(Dispatch, AnAssignedStoreArithmeticOpensThePromptWithItsOperation) {
    TestMachine t;
    (*t->sim.USERASN)[7] = QStringLiteral("ST+") + QChar(0) + "ST+" + QChar(0) + QChar(0);
    // A value to watch: a plain store run from the stale line would overwrite it.
    t->calc.MREG[1] = Cell::number(5);
    t->calc.Sequence = QStringLiteral("STO 01");  // stale
    press(*t, {Key::User});
    keyDown(*t, Key::Sin);
    EXPECT_TRUE(t->flag(Flags::Prompt));
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("ST+"));
    EXPECT_EQ(t->calc.DispReg, Cell::text(QStringLiteral("ST+ __")));
    EXPECT_EQ(t->sim.KeyState, 4);
    EXPECT_EQ(t->calc.MREG[1], Cell::number(5));
}

TEST(Dispatch, ExtensionsAnswerNonexistent) {
    TestMachine t;
    EXPECT_EQ(Calculator::ExqExtension(*t, QStringLiteral("SIN"), true), 4);
}

}  // namespace
