/*
 * Checks the blank state of program, overlay and module records, and that records are shared
 * through pointers instead of copied. After Useit an overlay and the machine hold the same
 * assignment array, so a write through either shows in the other, and replacing the module in slot
 * 0 leaves that array active.
 */
#include "core/Machine.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

TEST(Records, NewRecordsHaveTheirDefaults) {
    ProgramClass p;
    EXPECT_EQ(p.lastLine(), -1);
    EXPECT_EQ(p.BackModIndex, -1);
    EXPECT_EQ(p.BackPrgIndex, -1);
    EXPECT_EQ(p.BackLineIndex, -1);
    EXPECT_FALSE(p.hasReturnLink());
    EXPECT_FALSE(p.NeedSave);

    OverlayClass o;
    ASSERT_EQ(o.ASN->size(), 34);
    for (const QString& e : *o.ASN)
        EXPECT_TRUE(e.isEmpty());
    EXPECT_FALSE(o.NeedSave);

    ModuleClass mod;
    EXPECT_TRUE(mod.Prg.empty());
    EXPECT_TRUE(mod.Ovl.empty());
    EXPECT_EQ(mod.indexPrg, 0);
}

TEST(Records, UseitSharesTheAssignmentArrayBothWays) {
    Machine m;
    auto overlay = std::make_shared<OverlayClass>();
    overlay->Useit(m);
    (*m.sim.USERASN)[5] = QStringLiteral("SIN");
    EXPECT_EQ((*overlay->ASN)[5], "SIN");
    (*overlay->ASN)[6] = QStringLiteral("COS");
    EXPECT_EQ((*m.sim.USERASN)[6], "COS");
}

TEST(Records, ReplacingUserMemoryKeepsTheActiveAssignments) {
    Machine m;
    auto overlay = std::make_shared<OverlayClass>();
    m.calc.CModules[0]->Ovl.push_back(overlay);
    overlay->Useit(m);
    m.calc.CModules[0] = std::make_shared<ModuleClass>();
    // Compares the pointers, not the entries: another array with equal contents would fail here.
    EXPECT_EQ(m.sim.USERASN, overlay->ASN);
}

TEST(Records, RecordsAreSharedByIdentity) {
    Machine m;
    auto program = std::make_shared<ProgramClass>();
    m.calc.userMemory().Prg.push_back(program);
    ProgramPtr seenElsewhere = m.calc.userMemory().Prg[0];
    seenElsewhere->Listing.append(QStringLiteral("LBL\"A\""));
    // The line was appended through the pointer taken from user memory.
    EXPECT_EQ(program->Listing.size(), 1);
}
