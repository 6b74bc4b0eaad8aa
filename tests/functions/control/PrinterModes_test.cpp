/*
 * Exercises the printer functions' table entries and the two ways a function is called: with false
 * it previews, putting its mnemonic in Sequence and on the display, and with true it executes.
 * Execution prints to the tape in normal mode, but in PRGM mode it stores the mnemonic from
 * Sequence as a program line and prints nothing. The tests read the tape through PrinterMachine,
 * whose trace setting decides whether PRSTK and PRX print their own name first. PRA and ADV do not
 * print theirs, and NORM and MAN do so either way.
 */
#include "functions/control/PrinterFixture.h"

#include "functions/Builtins.h"
#include "support/EngineFakes.h"

#include <gtest/gtest.h>

TEST(PrinterTable, EveryPrinterNameDispatchesOnlyWithThePrinterButADV) {
    const char16_t* const names[] = {u"NORM",     u"MAN",     u"PRA",   u"PRSTK",
                                     u"PRX",      u"PRFLAGS", u"PRREG", u"PRREGX",
                                     u"PR\u2211", u"PRKEYS",  u"LIST",  u"PRP"};
    for (const char16_t* name : names) {
        const Builtins::Entry* e = Builtins::find(QString::fromUtf16(name));
        ASSERT_TRUE(e) << QString::fromUtf16(name).toStdString();
        EXPECT_TRUE(e->printerOnly);
    }
    ASSERT_TRUE(Builtins::find("ADV"));
    EXPECT_FALSE(Builtins::find("ADV")->printerOnly);

    PrinterMachine t;
    t->calc.Sequence = "PRA";
    t->calc.AlphaReg = "VIA TABLE";
    // The call goes through the table entry rather than the function itself, so it shows that the
    // name is bound to the code that prints alpha.
    EXPECT_EQ(Builtins::find("PRA")->fn(*t, true, 3), 0);
    EXPECT_EQ(t.rows(), QStringList{"VIA TABLE"});
}

TEST(PrinterModes, PreviewShowsTheMnemonicAndSpeaks) {
    PrinterMachine t;
    t->setFlag(Flags::Shift, true);
    // Shift and DownAction start set so that the checks below show the preview clearing them.
    t->calc.DownAction = true;
    EXPECT_EQ(BuildFns::PPRX(*t, false), 0);
    EXPECT_EQ(t->calc.Sequence, "PRX");
    EXPECT_EQ(t->calc.DispReg, Cell::text("PRX"));
    EXPECT_FALSE(t->calc.DownAction);
    EXPECT_FALSE(t->flag(Flags::Shift));
    ASSERT_EQ(t.speech->said.size(), 1u);
    EXPECT_EQ(t.speech->said[0].first, "Print Stack X");
    EXPECT_TRUE(t.speech->said[0].second);
    EXPECT_TRUE(t->tape.rows().empty());

    t->setFlag(Flags::Speech, false);
    t->setFlag(Flags::Program, true);
    BuildFns::ADV(*t, false);
    EXPECT_EQ(t.speech->said.size(), 1u);
    // In PRGM mode the display shows the line the function would become.
    EXPECT_NE(t->calc.DispReg, Cell::text("ADV"));
    EXPECT_TRUE(t->calc.DispReg.contains("ADV"));
}

TEST(PrinterModes, AdvancePrintsOneEmptyRowWhenever) {
    struct Case {
        bool printer, trace;
        int rows;
    };
    // The second case prints although trace is off, and the first still gives one row, so ADV adds
    // no trace line. Without a printer the row is dropped, yet the function finishes as usual: X
    // is displayed, stack lift is on and the prompt is gone.
    for (const Case c : {Case{true, true, 1}, Case{true, false, 1}, Case{false, true, 0}}) {
        PrinterMachine t(c.trace);
        t->setFlag(Flags::Printer, c.printer);
        t->calc.Stack[VarsCalculator::X] = Cell::number(2.5);
        t->setFlag(Flags::Prompt, true);
        t->calc.bLift = false;
        EXPECT_EQ(t.perform(BuildFns::ADV, "ADV"), 0);
        EXPECT_EQ(t->tape.rowCount(), c.rows);
        if (c.rows) {
            EXPECT_EQ(t.rows(), QStringList{""});
        }
        EXPECT_EQ(t->calc.DispReg, Cell::number(2.5));
        EXPECT_EQ(t->calc.Sequence, "");
        EXPECT_TRUE(t->calc.bLift);
        EXPECT_FALSE(t->flag(Flags::Prompt));
    }
}

TEST(PrinterModes, ProgramModeRecordsInsteadOfPrinting) {
    for (auto fn :
         {BuildFns::ADV, BuildFns::PPRA, BuildFns::PPRSTK, BuildFns::PPRX, BuildFns::PPRFLAGS,
          BuildFns::PPRREG, BuildFns::PPRREGX, BuildFns::PPRSUM, BuildFns::PPRKEYS}) {
        // Trace off: the recorded line's own trace row stays off the tape too.
        PrinterMachine t(false);
        t->setFlag(Flags::Program, true);
        // The preview has to come first because it fills Sequence with the text that execution
        // records. That text is copied before the second call, which empties Sequence.
        fn(*t, false);
        const QString mnemonic = t->calc.Sequence;
        EXPECT_EQ(fn(*t, true), 0);
        EXPECT_TRUE(t->tape.rows().empty()) << mnemonic.toStdString();
        ASSERT_EQ(t->calc.currPrg, 0);
        EXPECT_EQ(t->calc.userMemory().Prg[0]->Listing, QStringList{mnemonic});
        EXPECT_EQ(t->calc.Sequence, "");
    }
}

TEST(PrinterModes, NormAndManSetTraceModePrintThemselvesAndRedrawTheTape) {
    PrinterMachine t(true);
    RecordingChanges changes(*t);
    // The tape's trace button follows the flags at each notice.
    const auto perform = [&](auto fn, const char* name) {
        const int result = t.perform(fn, name);
        changes.flush();
        return result;
    };

    EXPECT_EQ(perform(BuildFns::PNORM, "NORM"), 0);  // already on: printed all the same
    EXPECT_TRUE(t->flag(Flags::PrinterEnable));
    EXPECT_EQ(perform(BuildFns::PMAN, "MAN"), 0);
    EXPECT_FALSE(t->flag(Flags::PrinterEnable));
    EXPECT_EQ(perform(BuildFns::PMAN, "MAN"), 0);  // already off: printed all the same
    EXPECT_EQ(t.rows(), (QStringList{"NORM", "MAN", "MAN"}));
    // One notice for each of the three calls, though only the first MAN changed the trace flag.
    EXPECT_EQ(changes.count(Aspect::Flags), 3);
    EXPECT_EQ(t->calc.Sequence, "");
    EXPECT_EQ(t->calc.DispReg, "");

    // Recorded in PRGM mode: the mode stays, the tape is redrawn anyway.
    t->setFlag(Flags::Program, true);
    EXPECT_EQ(perform(BuildFns::PNORM, "NORM"), 0);
    EXPECT_FALSE(t->flag(Flags::PrinterEnable));
    EXPECT_EQ(t->calc.userMemory().Prg[0]->Listing, QStringList{"NORM"});
    EXPECT_EQ(t->tape.rowCount(), 3);
    EXPECT_EQ(changes.count(Aspect::Flags), 4);
}

TEST(PrinterModes, PraPrintsAlphaAloneWithoutTraceLine) {
    // Trace is on, so the absence of a "PRA" row is meaningful. An empty alpha register still
    // prints one empty row, and "~" comes out as the summation sign.
    PrinterMachine t(true);
    EXPECT_EQ(t.perform(BuildFns::PPRA, "PRA"), 0);
    t->calc.AlphaReg = "A~B";
    t.perform(BuildFns::PPRA, "PRA");
    EXPECT_EQ(t.rows(), (QStringList{"", QStringLiteral("A\u2211B")}));
}

TEST(PrinterModes, StackAndXRowsWithTraceOffAndOn) {
    for (bool trace : {false, true}) {
        SCOPED_TRACE(trace);
        PrinterMachine t(trace);
        auto& s = t->calc.Stack;
        // L is filled to show that the stack listing leaves it out.
        s[VarsCalculator::L] = Cell::number(9);
        s[VarsCalculator::X] = Cell::number(1.5);
        s[VarsCalculator::Y] = Cell::text("HI");
        s[VarsCalculator::Z] = Cell::number(-3);
        s[VarsCalculator::T] = Cell::number(1e20);
        EXPECT_EQ(t.perform(BuildFns::PPRSTK, "PRSTK"), 0);
        EXPECT_EQ(t.perform(BuildFns::PPRX, "PRX"), 0);

        QStringList expected;
        if (trace) expected << "PRSTK";
        expected << "Stack Registers :"
                 << "  Stack T =  | 1.0000E+20"
                 << "  Stack Z =  | -3.0000"
                 << "  Stack Y =  | \"HI\""
                 << "  Stack X =  | 1.5000";
        if (trace) expected << "PRX";
        expected << "  Stack X =  | 1.5000";
        EXPECT_EQ(t.rows(), expected);

        // A text in Y is quoted and left-aligned; numbers are right-aligned.
        const int y = trace ? 3 : 2;
        // With trace on the rows run PRSTK, heading, T, Z, Y, X, which puts Y at 3 + 1 = 4 and X
        // at 5. Without the trace line each moves up one, to 3 and 4.
        EXPECT_TRUE(t->tape.rows()[y + 1].rightLeftAligned);
        EXPECT_FALSE(t->tape.rows()[y + 2].rightLeftAligned);
        EXPECT_EQ(t->calc.Sequence, "");
        EXPECT_EQ(t->calc.DispReg, "");
    }
}
