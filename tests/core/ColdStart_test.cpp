/*
 * Checks what a cold start resets and what it must leave alone. The tests of General::Initialize
 * first put a machine into a state unlike the expected one, so that a reset left out would show,
 * then call it once and read the same machine back. The rest cover the workbench's own coldStart,
 * the angle factor at each angle mode and the fixed list of builtin names.
 */
#include "core/ColdStart.h"
#include "core/BuiltinCatalog.h"
#include "core/Cell.h"
#include "core/WorkbenchSettings.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <numbers>

TEST(ColdStart, ClearsStackAndRegistersToZeroCells) {
    TestMachine t;
    Machine& m = *t;
    m.calc.MREG = QStringList(10, QStringLiteral("r\x80+5"));  // as after SIZE 010
    m.calc.Stack[VarsCalculator::L] = Cell::number(7);
    General::Initialize(m);

    // Ten registers must grow back to 256: zeroing only the existing entries would not do.
    ASSERT_EQ(m.calc.MREG.size(), 256);
    for (const QString& r : m.calc.MREG)
        EXPECT_EQ(r, Cell::zero());
    for (const QString& s : m.calc.Stack)
        EXPECT_EQ(s, Cell::zero());
}

TEST(ColdStart, SetsFlagsAsTheTableSaysAndKeepsThePrinterFlag) {
    for (bool printer : {false, true}) {
        TestMachine t;
        Machine& m = *t;
        m.calc.Flag.fill(true);
        // Set after the fill, which would otherwise leave this flag true in both rounds.
        m.setFlag(Flags::Printer, printer);
        General::Initialize(m);
        for (int f = 0; f < Flags::Printer; ++f) {
            const bool expected = f == 21 || f == 28 || f == 29 || f == 35 || f == 37 || f == 40;
            EXPECT_EQ(m.flag(f), expected) << "flag " << f;
        }
        EXPECT_EQ(m.flag(Flags::Printer), printer);
    }
}

TEST(ColdStart, ReplacesUserMemoryAndKeepsPluggedModules) {
    TestMachine t;
    Machine& m = *t;
    auto plugged = std::make_shared<ModuleClass>();
    plugged->Name = QStringLiteral("Games");
    // Holding the old module keeps its address from being used again, so the inequality below can
    // only mean a new object.
    auto oldMemory = m.calc.CModules[0];
    oldMemory->Prg.push_back(std::make_shared<ProgramClass>());
    m.calc.CModules.push_back(plugged);
    m.calc.currMod = 1;
    m.calc.currPrg = 0;
    m.calc.currLine = 3;
    m.calc.currOvl = 2;

    General::Initialize(m);

    ASSERT_EQ(m.calc.CModules.size(), 2u);
    EXPECT_NE(m.calc.CModules[0], oldMemory);
    EXPECT_EQ(m.calc.CModules[1], plugged);
    const ModuleClass& user = m.calc.userMemory();
    EXPECT_EQ(user.Name, "Program Memory");
    EXPECT_TRUE(user.Prg.empty());
    ASSERT_EQ(user.Ovl.size(), 1u);
    EXPECT_EQ(user.Ovl[0]->Name, "Current USER Assignment");
    EXPECT_EQ(user.Ovl[0]->ASN->size(), 34);
    EXPECT_EQ(m.calc.currMod, 0);
    // The new user memory has no programs, hence -1 for program and line, while its one overlay
    // makes 0 a valid index.
    EXPECT_EQ(m.calc.currPrg, -1);
    EXPECT_EQ(m.calc.currLine, -1);
    EXPECT_EQ(m.calc.currOvl, 0);
}

TEST(ColdStart, SetsSettingsAndLeavesAssignmentsAndEquivalences) {
    TestMachine t;
    Machine& m = *t;
    // This is a handle to the machine's own assignments, not a copy of them: the write through it
    // is what USERASN must still show afterwards.
    AsnArray active = m.sim.USERASN;
    (*active)[3] = QStringLiteral("SIN");
    m.sim.KeyEquiv[0] = QStringLiteral("065");
    m.sim.Scale = 200;
    m.sim.bOFF = true;
    m.setFlag(Flags::Rad, true);
    m.calc.AlphaReg = QStringLiteral("HELLO");
    m.calc.RegStat = 40;
    m.calc.Sequence = QStringLiteral("STO 05");

    General::Initialize(m);

    EXPECT_EQ(m.sim.USERASN, active);
    EXPECT_EQ((*m.sim.USERASN)[3], "SIN");
    EXPECT_EQ(m.sim.KeyEquiv[0], "065");
    EXPECT_EQ(m.calc.Sequence, "STO 05");
    EXPECT_EQ(m.sim.Scale, 75);
    EXPECT_FALSE(m.sim.bOFF);
    EXPECT_TRUE(m.sim.bSound);
    EXPECT_TRUE(m.sim.bOnMode);
    EXPECT_FALSE(m.sim.bLayOut);
    EXPECT_EQ(m.calc.RegStat, 11);
    EXPECT_EQ(m.calc.AlphaReg, "");
    EXPECT_EQ(m.calc.DispReg, "0.0000");
    // Rad, set above, would give a factor of 1, so pi/180 shows that the machine is back in
    // degrees.
    EXPECT_DOUBLE_EQ(m.DegK(), std::numbers::pi / 180);
    EXPECT_EQ(m.sim.BuildInCatalog, BuiltinCatalog::names());
}

TEST(ColdStart, SetsTheWorkbenchFontAndLeavesItsWindowPlaces) {
    WorkbenchSettings w;
    w.FontType = QStringLiteral("DejaVu Sans");
    w.FontSize = 30;
    w.WCoord = {200, 120, 40, 60, 500, 400};
    w.coldStart();
    EXPECT_EQ(w.FontType, "Verdana");
    EXPECT_EQ(w.FontSize, 12);
    // The four places not listed are zero on both sides, so all ten are compared.
    EXPECT_EQ(w.WCoord, (std::array<int, 10>{200, 120, 40, 60, 500, 400}));
}

TEST(AngleFactor, FollowsTheAngleFlags) {
    TestMachine t;
    Machine& m = *t;
    EXPECT_DOUBLE_EQ(m.DegK(), 0.017453292519943295);
    m.setFlag(Flags::Grad, true);
    // A grad is pi/200 radians, against pi/180 for a degree.
    EXPECT_DOUBLE_EQ(m.DegK(), 0.015707963267948967);
    // Cleared before Rad is set, so that only one angle flag is on at a time.
    m.setFlag(Flags::Grad, false);
    m.setFlag(Flags::Rad, true);
    EXPECT_DOUBLE_EQ(m.DegK(), 1.0);
}

TEST(BuiltinCatalog, HasTheFixedNamesInOrder) {
    const QStringList& names = BuiltinCatalog::names();
    ASSERT_EQ(names.size(), 117);
    EXPECT_EQ(names.first(), "+");
    // Names with characters outside ASCII are checked by place, since a wrong encoding would leave
    // the count as it is.
    EXPECT_EQ(names[27], QString::fromUtf8("CL\u2211"));
    EXPECT_EQ(names[85], QString::fromUtf8("\u2211+"));
    EXPECT_EQ(names[103], QString::fromUtf8("X\u22600?"));
    EXPECT_EQ(names[108], QString::fromUtf8("X\u2260Y?"));
    EXPECT_EQ(names.last(), "Y^X");
    // removeDuplicates edits the list in place and returns how many entries it dropped, so it
    // needs a copy, and 0 means that all names differ.
    QStringList copy = names;
    EXPECT_EQ(copy.removeDuplicates(), 0);
}
