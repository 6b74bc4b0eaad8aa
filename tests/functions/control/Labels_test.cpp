/*
 * Checks how labels are written, recorded and found. LBL and GTO turn their operand into a program
 * line in PRGM mode, and typedLine does the same for a label line typed as text. Outside PRGM mode
 * LBL leaves only its trace line, whereas GTO moves the program pointer, given here as module,
 * program and line counted from 0. Quoted names in a line are global labels; bare numbers and
 * letters are local to their program. GTOL takes the "GTO." forms, and STOP is covered last.
 */
#include "functions/control/ControlFixture.h"

#include <gtest/gtest.h>

using BuildFns::GTO;
using BuildFns::LBL;
using BuildFns::STOP;

namespace {

// Quotes alone do not make a label global: LBL turns the quoted A into the local line "LBL A".
QString q(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

TEST(Labels, LabelOperandsGiveTheLocalOrTheGlobalLine) {
    // A, F, J and lower-case e lose their quotes and become local lines. Lower-case f, the single
    // digit 5, the comma and the empty name keep them.
    const struct {
        QString instruction;
        QString line;
    } cases[] = {
        {"LBL" + q("A"), "LBL A"},        {"LBL" + q("F"), "LBL F"},
        {"LBL" + q("J"), "LBL J"},        {"LBL" + q("e"), "LBL e"},
        {"LBL" + q("f"), "LBL" + q("f")}, {"LBL" + q("AB"), "LBL" + q("AB")},
        {"LBL" + q("5"), "LBL" + q("5")}, {"LBL 05", "LBL 05"},
        {"LBL" + q(","), "LBL" + q(",")}, {"LBL" + q(""), "LBL" + q("")},
    };
    for (const auto& c : cases) {
        ControlMachine t;
        t->setFlag(Flags::Program, true);
        EXPECT_EQ(t.perform(LBL, c.instruction), 0);
        // Memory starts without a program, so recording the first line has to create one;
        // program(0, 0) below relies on it.
        ASSERT_EQ(t->calc.userMemory().Prg.size(), 1u) << qPrintable(c.instruction);
        EXPECT_EQ(t.program(0, 0).Listing, QStringList{c.line}) << qPrintable(c.instruction);
        EXPECT_TRUE(t->calc.Sequence.isEmpty());
    }
}

TEST(Labels, ALabelTypedAsTextBecomesTheLineLblRecords) {
    // A bare HYP gains quotes and a quoted A loses them. Two digits such as 05 stay a local
    // number, but 5 and 123 become global names. Extra blanks, a lower-case "lbl" and a missing
    // end quote are put right, while the case of the name is kept.
    const struct {
        QString typed;
        QString line;
    } cases[] = {
        {"LBL " + q("HYP"), "LBL" + q("HYP")},
        {"LBL HYP", "LBL" + q("HYP")},
        {"LBL" + q("HYP"), "LBL" + q("HYP")},
        {"lbl " + q("hyp"), "LBL" + q("hyp")},
        {"LBL " + q("HYP") + " ", "LBL" + q("HYP")},
        {"LBL  HYP", "LBL" + q("HYP")},
        {"LBL " + q("A B"), "LBL" + q("A B")},
        {"LBL \"HYP", "LBL" + q("HYP")},
        {"LBL 05", "LBL 05"},
        {"LBL A", "LBL A"},
        {"LBL " + q("A"), "LBL A"},
        {"LBL J", "LBL J"},
        {"LBL f", "LBL" + q("f")},
        {"LBL 5", "LBL" + q("5")},
        {"LBL 123", "LBL" + q("123")},
        // No name yet, or no label at all: as typed.
        {"LBL", "LBL"},
        {"LBL ", "LBL "},
        {"LBL " + q(""), "LBL " + q("")},
        {"LBLX", "LBLX"},
        {"XEQ " + q("HYP"), "XEQ " + q("HYP")},
        {q("LBL HYP"), q("LBL HYP")},
        // More than one name: no line LBL records, left for the check.
        {"LBL" + q("New") + "LBL" + q("HYP2"), "LBL" + q("New") + "LBL" + q("HYP2")},
        {"LBL " + q("A") + " B", "LBL " + q("A") + " B"},
        {"LBL A B", "LBL A B"},
        {"LBL A" + q("B"), "LBL A" + q("B")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildFns::typedLine(c.typed), c.line) << qPrintable(c.typed);
}

TEST(Labels, LabelOutsideProgramModeOnlyLeavesItsTraceLine) {
    ControlMachine t;
    t.addProgram(0, {"LBL 01", "BEEP"});
    t.point(0, 0, 1);
    // Stands for the preview of the key press, which performing the instruction must remove.
    t->calc.DispReg = Cell::text("LBL __");
    EXPECT_EQ(t.perform(LBL, "LBL" + q("AB")), 0);
    EXPECT_EQ(t.program(0, 0).Listing.size(), 2);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 1));
    EXPECT_EQ(t.rows(), QStringList{"LBL" + q("AB")});
    EXPECT_TRUE(t->calc.DispReg.isEmpty());

    // Outside trace mode nothing reaches the tape.
    t->setFlag(Flags::PrinterEnable, false);
    // The row count stays at 1, the row left by the first call.
    t.perform(LBL, "LBL 02");
    EXPECT_EQ(t.rows().size(), 1);
}

TEST(Labels, RecordedBranchesKeepLettersLocalAndNamesGlobal) {
    // Upper-case B is recorded as a local label, but lower-case j as a global name. Indirect
    // operands pass through unchanged, since their label is not known until the branch is
    // performed.
    const struct {
        QString instruction;
        QString line;
    } cases[] = {
        {"GTO" + q("B"), "GTO B"},
        {"GTO" + q("j"), "GTO" + q("j")},
        {"GTO" + q("ABC"), "GTO" + q("ABC")},
        {"GTO 05", "GTO 05"},
        {"GTO IND 05", "GTO IND 05"},
        {"GTO IND X", "GTO IND X"},
    };
    for (const auto& c : cases) {
        ControlMachine t;
        t->setFlag(Flags::Program, true);
        EXPECT_EQ(t.perform(GTO, c.instruction), 0);
        EXPECT_EQ(t.program(0, 0).Listing, QStringList{c.line}) << qPrintable(c.instruction);
    }
}

// Two user programs: local labels in the first, global ones in the second.
struct BranchMachine : ControlMachine {
    BranchMachine() {
        addProgram(0, {"LBL 05", "BEEP", "LBL 07", "LBL 12", "LBL A", "END"});
        addProgram(0, {"LBL" + q("ABC"), "BEEP", "LBL" + q("123"), "END"});
        point(0, 0, 1);
    }
};

TEST(Labels, IndirectBranchesReadTheLabelFromARegister) {
    const struct {
        const char* name;
        QString cell;
        int result;
        std::tuple<int, int, int> pointer;
        QString tape;
    } cases[] = {
        {"number_is_local", Cell::number(5), 0, {0, 0, 0}, "GTO Local Label 05"},
        {"fraction_cut", Cell::number(12.9), 0, {0, 0, 3}, "GTO Local Label 12"},
        {"text_is_global", Cell::text("ABC"), 0, {0, 1, 0}, "GTO Global Label ABC"},
        {"three_digits_global", Cell::number(123), 0, {0, 1, 2}, "GTO Global Label 123"},
        {"letter_A_local", Cell::text("A"), 0, {0, 0, 4}, "GTO Local Label A"},
        {"missing_label", Cell::number(99), 4, {0, 0, 1}, "GTO Local Label 99"},
        {"empty_text", Cell::text(""), 0, {0, 0, 1}, "GTO IND 12"},
    };
    for (const auto& c : cases) {
        BranchMachine t;
        // The 12 in the instruction names the register to read and not LBL 12, which exists as
        // well.
        t->calc.MREG[12] = c.cell;
        EXPECT_EQ(t.perform(GTO, "GTO IND 12"), c.result) << c.name;
        EXPECT_EQ(t.pointer(), c.pointer) << c.name;
        EXPECT_EQ(t.rows(), QStringList{c.tape}) << c.name;
        EXPECT_TRUE(t->calc.Sequence.isEmpty());
    }
}

TEST(Labels, IndirectBranchThroughAStackRegister) {
    BranchMachine t;
    t->calc.Stack[VarsCalculator::X] = Cell::number(7);
    EXPECT_EQ(t.perform(GTO, "GTO IND X"), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 2));
    t->calc.Stack[VarsCalculator::L] = Cell::text("ABC");
    EXPECT_EQ(t.perform(GTO, "GTO IND ST L"), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 1, 0));
}

TEST(Labels, IndirectBranchToARegisterThatDoesNotExist) {
    for (const QString& instruction : {QString("GTO IND 10"), QString("GTO IND -3")}) {
        BranchMachine t;
        // Ten registers end at index 9, so 10 is the first one missing. Each holds 5, the number
        // of an existing label, so reading a wrong register would move the pointer. Unlike a
        // missing label, a missing register leaves no trace line.
        t->calc.MREG = QStringList(10, Cell::number(5));
        EXPECT_EQ(t.perform(GTO, instruction), 4) << qPrintable(instruction);
        EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 1));
        EXPECT_TRUE(t.rows().isEmpty());
        EXPECT_TRUE(t->calc.Sequence.isEmpty());
    }
}

// F to J are the program's own labels first, and global names where it has
// none; lower-case f is only ever a global name.
TEST(Labels, PerformedLettersFtoJAreLocalFirst) {
    ControlMachine t;
    t.addProgram(0, {"LBL F", "GTO F", "LBL" + q("f")});
    t.addProgram(1, {"BEEP", "LBL" + q("F"), "LBL" + q("G")});
    t.point(0, 0, 1);
    EXPECT_EQ(t.perform(GTO, "GTO F"), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 0));
    EXPECT_EQ(t.rows(), QStringList{"GTO Local Label F"});

    EXPECT_EQ(t.perform(GTO, "GTO G"), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(1, 0, 2));
    EXPECT_EQ(t.rows().last(), "GTO Global Label G");

    // The branch to G left the pointer in module 1, so it is set back to the user program before
    // the next search.
    t.point(0, 0, 1);
    EXPECT_EQ(t.perform(GTO, "GTO f"), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 2));

    // H exists nowhere: the pointer stays, and the trace names the global form, the one tried
    // after the local labels.
    EXPECT_EQ(t.perform(GTO, "GTO H"), 4);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 2));
    EXPECT_EQ(t.rows().last(), "GTO Global Label H");
}

TEST(Labels, GotoLineNumbersAndLabels) {
    const struct {
        QString instruction;
        std::tuple<int, int, int> pointer;
    } cases[] = {
        {"GTO. 003", {0, 0, 2}},
        {"GTO. 010", {0, 0, 9}},
        {"GTO. 050", {0, 0, 0}},
        {"GTO. 000", {0, 0, 0}},
        {"GTO. 0003", {0, 0, 2}},
        {"GTO. 123", {0, 1, 1}},  // a global label wins over the line number
        {"GTO." + q("ABC"), {0, 1, 0}},
        {"GTO." + q("NONE"), {0, 0, 0}},
    };
    for (const auto& c : cases) {
        ControlMachine t;
        t.addProgram(0, fillerLines(10));
        t.addProgram(0, {"LBL" + q("ABC"), "LBL" + q("123")});
        t.point(0, 0, 5);
        t->calc.Sequence = c.instruction;
        EXPECT_EQ(BuildFns::GTOL(*t), 0) << qPrintable(c.instruction);
        EXPECT_EQ(t.pointer(), c.pointer) << qPrintable(c.instruction);
        EXPECT_EQ(t.rows(), QStringList{c.instruction});
    }
}

TEST(Labels, GotoLineWithoutACurrentUserProgramGoesToTheTop) {
    ControlMachine t;
    t.addProgram(1, fillerLines(4));
    t.point(1, 0, 2);
    t->calc.Sequence = "GTO. 002";
    EXPECT_EQ(BuildFns::GTOL(*t), 0);
    // The -1 values stand for user memory with no program selected. The program of module 1 was
    // current, but the line number is not applied to it.
    EXPECT_EQ(t.pointer(), std::make_tuple(0, -1, -1));
}

TEST(Labels, GotoEndInProgramModeShowsTheFreeLines) {
    ControlMachine t;
    t->setFlag(Flags::Program, true);
    // Ten lines without an END. With the one that packing adds they make eleven, which together
    // with the 989 shown below gives 1000.
    t.addProgram(0, fillerLines(10));
    t.point(0, 0, 4);
    t->calc.Sequence = "GTO. .";
    BuildFns::GTOL(*t);
    // No program is selected any more, which is why the BEEP recorded below opens a second program
    // instead of extending the first.
    EXPECT_EQ(t.pointer(), std::make_tuple(0, -1, -1));
    // Packing closed the ten lines with an END: eleven lines are used.
    EXPECT_EQ(t.display(), "00 REG 989");
    EXPECT_TRUE(t.rows().contains("GTO.."));
    EXPECT_TRUE(t->calc.Sequence.isEmpty());

    // The next recorded line starts a new program.
    t.perform(BuildFns::BEEPSOUND, "BEEP");
    EXPECT_EQ(t->calc.userMemory().Prg.size(), 2u);
}

TEST(Labels, StopEndsARunAndIsRecordedInProgramMode) {
    ControlMachine t;
    // The key press alone shows the name and opens no prompt; the run is ended by the call with
    // true.
    EXPECT_EQ(STOP(*t, false), 0);
    EXPECT_EQ(t.display(), "STOP");
    EXPECT_FALSE(t->calc.DownAction);
    t->sim.bRun = true;
    EXPECT_EQ(STOP(*t, true), 0);
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_EQ(t.display(), "STOP");  // the display keeps the preview
    EXPECT_TRUE(t->calc.Sequence.isEmpty());

    // The same call now records a line, and as memory is still empty it becomes the first line of
    // a new program.
    t->setFlag(Flags::Program, true);
    EXPECT_EQ(t.perform(STOP, "STOP"), 0);
    EXPECT_EQ(t.program(0, 0).Listing, QStringList{"STOP"});
}
