/*
 * Covers three functions that edit program memory: DEL removes lines at the pointer, CLP removes a
 * program and COPY appends a duplicate to user memory. CLP and COPY pick the program by label, or
 * take the one at the pointer when the name is empty; an unknown label gives result 4. The tests
 * check the listings together with the program pointer, because removing or adding programs
 * changes what its indexes refer to.
 */
#include "functions/control/ControlFixture.h"

#include <gtest/gtest.h>

using BuildFns::CLP;
using BuildFns::COPY;
using BuildFns::DEL;

TEST(ProgramClearing, DeleteRemovesLinesFromTheCurrentOneInProgramMode) {
    ControlMachine t;
    t.addProgram(0, fillerLines(10));
    t.point(0, 0, 4);
    EXPECT_EQ(t.perform(DEL, "DEL 005"), 0);  // outside program mode: nothing
    EXPECT_EQ(t.program(0, 0).Listing.size(), 10);
    EXPECT_EQ(t.rows(), QStringList{"DEL 005"});

    t->setFlag(Flags::Program, true);
    EXPECT_EQ(t.perform(DEL, "DEL 003"), 0);
    EXPECT_EQ(t.program(0, 0).Listing, (QStringList{"L0", "L1", "L2", "L3", "L7", "L8", "L9"}));
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 3));
    EXPECT_TRUE(t->calc.DispReg.isEmpty());
    EXPECT_TRUE(t->calc.Sequence.isEmpty());
}

TEST(ProgramClearing, ClearRemovesTheProgramOfALabelAndTheLaterOnesMoveDown) {
    ControlMachine t;
    t.addProgram(0, {"LBL\"P0\""});
    t.addProgram(0, {"LBL\"P1\""});
    t.addProgram(0, {"LBL\"P2\"", "BEEP"});
    t.addProgram(0, {"LBL\"P3\""});
    t.point(0, 0, 0);
    // The lower-case name still finds LBL"P2". Program 2 goes, P3 takes index 2, and the pointer
    // is left without a program although it stood on P0.
    EXPECT_EQ(t.perform(CLP, "CLP\"p2\""), 0);
    const auto& prg = t->calc.userMemory().Prg;
    ASSERT_EQ(prg.size(), 3u);
    EXPECT_EQ(prg[2]->Listing, QStringList{"LBL\"P3\""});
    EXPECT_EQ(t.pointer(), std::make_tuple(0, -1, -1));

    EXPECT_EQ(t.perform(CLP, "CLP\"NONE\""), 4);
    EXPECT_EQ(prg.size(), 3u);
    EXPECT_EQ(t.rows(), (QStringList{"CLP\"p2\"", "CLP\"NONE\""}));
}

TEST(ProgramClearing, ClearWithAnEmptyNameTakesTheCurrentUserProgram) {
    ControlMachine t;
    t.addProgram(0, {"BEEP"});
    t.addProgram(0, {"TONE 1"});
    t.point(0, 0, 0);
    EXPECT_EQ(t.perform(CLP, "CLP\"\""), 0);
    ASSERT_EQ(t->calc.userMemory().Prg.size(), 1u);
    EXPECT_EQ(t.program(0, 0).Listing, QStringList{"TONE 1"});
    EXPECT_EQ(t.pointer(), std::make_tuple(0, -1, -1));
    // No current program: nothing happens.
    EXPECT_EQ(t.perform(CLP, "CLP\"\""), 0);
    EXPECT_EQ(t->calc.userMemory().Prg.size(), 1u);
}

TEST(ProgramClearing, ApplicationModuleProgramsAreNeverCleared) {
    ControlMachine t;
    t.addProgram(1, {"BEEP", "LBL\"MOD\""});
    // The label is found and the pointer moves to it, but the program stays. That also puts the
    // pointer in module 1, so the empty name in the next CLP refers to a module program too.
    EXPECT_EQ(t.perform(CLP, "CLP\"MOD\""), 0);
    EXPECT_EQ(t->calc.CModules[1]->Prg.size(), 1u);
    EXPECT_EQ(t.pointer(), std::make_tuple(1, 0, 1));
    EXPECT_EQ(t.perform(CLP, "CLP\"\""), 0);
    EXPECT_EQ(t->calc.CModules[1]->Prg.size(), 1u);
}

TEST(ProgramClearing, CopyAppendsAnIndependentDuplicate) {
    ControlMachine t;
    t.addProgram(0, {"BEEP"});
    t.addProgram(1, {"BEEP", "LBL\"MOD\"", "END"});
    ProgramClass& original = t.program(1, 0);
    original.Name = "Module program";
    original.Description = "from the module";
    t.point(0, 0, 0);
    EXPECT_EQ(t.perform(COPY, "COPY\"MOD\""), 0);
    ASSERT_EQ(t->calc.userMemory().Prg.size(), 2u);
    ProgramClass& copy = t.program(0, 1);
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copy.Listing, original.Listing);
    EXPECT_EQ(copy.Name, "Module program");
    EXPECT_EQ(copy.Description, "from the module");
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 1, 0));

    // Changing the copy shows that its listing is not shared with the module's program.
    copy.Listing[0] = "TONE 5";
    EXPECT_EQ(original.Listing[0], "BEEP");
}

TEST(ProgramClearing, CopyWithAnEmptyNameOrAnUnknownLabel) {
    ControlMachine t;
    t.addProgram(0, {"BEEP", "TONE 2"});
    EXPECT_EQ(t.perform(COPY, "COPY\"\""), 0);  // no current program
    EXPECT_EQ(t.perform(COPY, "COPY\"NONE\""), 4);
    EXPECT_EQ(t->calc.userMemory().Prg.size(), 1u);
    EXPECT_EQ(t.rows(), (QStringList{"COPY\"\"", "COPY\"NONE\""}));

    t.point(0, 0, 1);
    EXPECT_EQ(t.perform(COPY, "COPY\"\""), 0);
    ASSERT_EQ(t->calc.userMemory().Prg.size(), 2u);
    EXPECT_EQ(t.program(0, 1).Listing, (QStringList{"BEEP", "TONE 2"}));
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 1, 0));
}
