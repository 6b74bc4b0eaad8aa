#include "functions/control/ControlFixture.h"

#include <gtest/gtest.h>

namespace {

QString entry(const QString& f1, const QString& f2, const QString& f3, const QString& f4) {
    return f1 + QChar(0) + f2 + QChar(0) + f3 + QChar(0) + f4;
}

struct AsnMachine : ControlMachine {
    QStringList& user() { return *machine->calc.userMemory().Ovl[0]->ASN; }
    int asn(const QString& instruction, int key) {
        machine->calc.Sequence = instruction;
        return BuildFns::ASN(*machine, true, key);
    }
};

}  // namespace

TEST(KeyAssignment, AssignmentsWriteOneHalfAndMoveTheNameThere) {
    AsnMachine t;
    t.user()[3] = entry("LN", "LN", "", "");
    t.user()[5] = entry("SIN", "SIN", "", "");
    t.user()[9] = entry("LN", "LN", "SIN", "SIN");

    EXPECT_EQ(t.asn("ASN\"SIN\" 11", 0), 0);
    EXPECT_EQ(t.user()[0], entry("SIN", "SIN", "", ""));
    EXPECT_EQ(t.user()[5], entry("", "", "", ""));
    EXPECT_EQ(t.user()[9], entry("LN", "LN", "", ""));

    // The shifted half keeps the normal one.
    EXPECT_EQ(t.asn("ASN\"SIN\" -14", 3), 0);
    EXPECT_EQ(t.user()[3], entry("LN", "LN", "SIN", "SIN"));
    EXPECT_EQ(t.user()[0], entry("", "", "", ""));
    EXPECT_EQ(t.rows(), (QStringList{"ASN \"SIN\"  11", "ASN \"SIN\"  -14"}));
    EXPECT_TRUE(t->calc.Sequence.isEmpty());
    EXPECT_TRUE(t->calc.DispReg.isEmpty());
}

TEST(KeyAssignment, KnownNamesAreBuiltinsOrGlobalLabelsInAnyCase) {
    AsnMachine t;
    t.addProgram(1, {"LBL\"MODPRG\"", "END"});
    EXPECT_EQ(t.asn("ASN\"sin\" 12", 1), 0);
    EXPECT_EQ(t.user()[1], entry("sin", "sin", "", ""));  // stored as typed
    EXPECT_EQ(t.asn("ASN\"MODPRG\" 13", 2), 0);
    EXPECT_EQ(t.user()[2], entry("MODPRG", "MODPRG", "", ""));
    EXPECT_EQ(t.asn("ASN\"X" + QString(QChar(0x2260)) + "Y?\" 14", 4), 0);
}

TEST(KeyAssignment, RefusedAssignmentsStillActivateTheUsersOverlay) {
    AsnMachine t;
    auto module = std::make_shared<ModuleClass>();
    auto overlay = std::make_shared<OverlayClass>();
    module->Ovl.push_back(overlay);
    t->calc.CModules.push_back(module);
    overlay->Useit(*t);
    t->calc.currMod = 1;

    const QStringList before = t.user();
    EXPECT_EQ(t.asn("ASN\"NOSUCH\" 11", 0), 4);
    EXPECT_EQ(t.asn("ASN\"SIN\" 11", 34), 4);
    EXPECT_EQ(t.user(), before);
    EXPECT_EQ(t->sim.USERASN, t->calc.userMemory().Ovl[0]->ASN);
    EXPECT_EQ(t->calc.currMod, 1);  // a refusal selects nothing
    EXPECT_EQ(t.rows(), (QStringList{"ASN \"NOSUCH\"  11", "ASN \"SIN\"  11"}));
}

TEST(KeyAssignment, ClearingTouchesTheUsersOverlayOnly) {
    AsnMachine t;
    t.user()[7] = entry("COS", "COS", "TAN", "TAN");
    auto module = std::make_shared<ModuleClass>();
    auto overlay = std::make_shared<OverlayClass>();
    (*overlay->ASN)[7] = entry("LOG", "LOG", "", "");
    module->Ovl.push_back(overlay);
    t->calc.CModules.push_back(module);
    overlay->Useit(*t);

    EXPECT_EQ(t.asn("ASN\"\" 23", 7), 0);
    EXPECT_EQ(t.user()[7], entry("", "", "TAN", "TAN"));
    EXPECT_EQ((*overlay->ASN)[7], entry("LOG", "LOG", "", ""));
    EXPECT_EQ(t->sim.USERASN, t->calc.userMemory().Ovl[0]->ASN);
    EXPECT_EQ(t->calc.currOvl, 0);
    EXPECT_EQ(t.rows(), QStringList{"Clear Assing key = 23"});

    EXPECT_EQ(t.asn("ASN\"\" -23", 7), 0);
    EXPECT_EQ(t.user()[7], entry("", "", "", ""));

    // A key without an entry: refused, nothing printed.
    EXPECT_EQ(t.asn("ASN\"\" 23", 35), 4);
    EXPECT_EQ(t.rows().size(), 2);
}

TEST(KeyAssignment, SuccessSelectsUserMemoryAndItsOverlay) {
    AsnMachine t;
    t.addProgram(0, {"BEEP"});
    t.addProgram(1, {"BEEP"});
    t.addProgram(1, {"BEEP", "BEEP", "BEEP"});
    t->calc.currOvl = 3;
    t.point(1, 0, 0);
    EXPECT_EQ(t.asn("ASN\"SIN\" 11", 0), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, 0, 0));
    EXPECT_EQ(t->calc.currOvl, 0);
    // A program or line user memory does not have leaves no pointer into it.
    t.point(1, 1, 2);
    EXPECT_EQ(t.asn("ASN\"COS\" 12", 1), 0);
    EXPECT_EQ(t.pointer(), std::make_tuple(0, -1, -1));
}

TEST(KeyAssignment, ProgramModeAssignsAndRecordsNothing) {
    AsnMachine t;
    t->setFlag(Flags::Program, true);
    EXPECT_EQ(BuildFns::ASN(*t, false, 0), 0);
    EXPECT_EQ(t.display(), "ASN _");
    EXPECT_EQ(t.asn("ASN\"SIN\" 11", 0), 0);
    EXPECT_EQ(t.user()[0], entry("SIN", "SIN", "", ""));
    EXPECT_TRUE(t->calc.userMemory().Prg.empty());
}
