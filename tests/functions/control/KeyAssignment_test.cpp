/*
 * Runs ASN on finished instructions and checks which key entry changes, in which overlay, and what
 * reaches the tape. An overlay keeps a list with one text per key, made of a normal and a shifted
 * half. The separate key argument gives the index in that list, while a minus sign before the key
 * number in the instruction selects the shifted half. The tests go from moving a name between keys
 * through the lookup of names and the choice of the overlay to refusals and PRGM mode.
 */
#include "core/CurrentOverlay.h"
#include "functions/control/ControlFixture.h"

#include <gtest/gtest.h>

namespace {

// Builds the stored text of one key: four parts divided by NUL characters, the first two for the
// normal half and the last two for the shifted one. A QString carries its own length, so the NULs
// do not end it.
QString entry(const QString& f1, const QString& f2, const QString& f3, const QString& f4) {
    return f1 + QChar(0) + f2 + QChar(0) + f3 + QChar(0) + f4;
}

struct AsnMachine : ControlMachine {
    // Gives the list itself and not a copy, so a test can prepare keys by writing to it. On a
    // fresh machine this is the overlay that ASN changes.
    QStringList& user() { return *machine->calc.userMemory().Ovl[0]->ASN; }
    // ASN takes the key as a third argument, so the fixture's perform() cannot call it.
    int asn(const QString& instruction, int key) {
        machine->calc.Sequence = instruction;
        return BuildFns::ASN(*machine, true, key);
    }
};

}  // namespace

TEST(KeyAssignment, AssignmentsWriteOneHalfAndMoveTheNameThere) {
    AsnMachine t;
    // SIN starts on the normal half of key 5 and the shifted half of key 9. Assigning it to key 0
    // must empty both, while the LN that shares key 9 stays.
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
    // The label is in module 1, outside user memory, and must be found there too.
    t.addProgram(1, {"LBL\"MODPRG\"", "END"});
    EXPECT_EQ(t.asn("ASN\"sin\" 12", 1), 0);
    EXPECT_EQ(t.user()[1], entry("sin", "sin", "", ""));  // stored as typed
    EXPECT_EQ(t.asn("ASN\"MODPRG\" 13", 2), 0);
    EXPECT_EQ(t.user()[2], entry("MODPRG", "MODPRG", "", ""));
    EXPECT_EQ(t.asn("ASN\"X" + QString(QChar(0x2260)) + "Y?\" 14", 4), 0);
}

// ASN writes into the current overlay, the one the keys use, and no other;
// the current overlay and the program pointer stay. A plugged module whose
// overlay it wrote has changes to save (the unplug and the quit ask).
TEST(KeyAssignment, AssignmentsGoIntoTheCurrentOverlayOnly) {
    const struct {
        const char* name;
        int module, overlay;
    } cases[] = {
        {"the user's own", 0, 0},
        {"another of user memory", 0, 1},
        {"a plugged module's", 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AsnMachine t;
        // Key 7 is filled in the user's overlay and then in the current one, with different names,
        // so a clear that went to the wrong list would show. In the first case both are the same
        // list and the second text replaces the first.
        t.user()[7] = entry("COS", "COS", "TAN", "TAN");
        t->calc.userMemory().Ovl.push_back(std::make_shared<OverlayClass>());
        auto module = std::make_shared<ModuleClass>();
        module->Ovl.push_back(std::make_shared<OverlayClass>());
        t->calc.CModules.push_back(module);
        t.addProgram(1, {"BEEP"});
        ASSERT_TRUE(General::UseOverlay(*t, c.module, c.overlay));
        QStringList& current = *t->calc.CModules[size_t(c.module)]->Ovl[size_t(c.overlay)]->ASN;
        current[7] = entry("LOG", "LOG", "LN", "LN");
        const AsnArray active = t->sim.USERASN;
        // Records the lists of the other overlays as text. They are told apart by the list object
        // and not by its content, so two empty overlays are not confused.
        const QStringList others = [&] {
            QStringList all;
            for (const ModulePtr& m : t->calc.CModules)
                for (const OverlayPtr& o : m->Ovl)
                    if (o->ASN != active) all << o->ASN->join('|');
            return all;
        }();
        // Points into the module's program, so an ASN that moved the pointer to user memory would
        // be noticed.
        t.point(1, 0, 0);

        EXPECT_EQ(t.asn("ASN\"SIN\" 11", 0), 0);
        EXPECT_EQ(t.asn("ASN\"\" 23", 7), 0);
        EXPECT_EQ(current[0], entry("SIN", "SIN", "", ""));
        EXPECT_EQ(current[7], entry("", "", "LN", "LN"));
        QStringList after;
        for (const ModulePtr& m : t->calc.CModules)
            for (const OverlayPtr& o : m->Ovl)
                if (o->ASN != active) after << o->ASN->join('|');
        EXPECT_EQ(after, others);
        EXPECT_EQ(t->sim.USERASN, active);
        EXPECT_EQ(t->calc.currOvlMod, c.module);
        EXPECT_EQ(t->calc.currOvl, c.overlay);
        EXPECT_EQ(t.pointer(), std::make_tuple(1, 0, 0));
        // The module is marked only when its own overlay was written; user memory stays unmarked
        // even when the change went into one of its overlays.
        EXPECT_EQ(module->NeedSave, c.module == 1);
        EXPECT_FALSE(t->calc.userMemory().NeedSave);
        EXPECT_EQ(t.rows(), (QStringList{"ASN \"SIN\"  11", "Clear Assing key = 23"}));
    }
}

TEST(KeyAssignment, RefusedAssignmentsChangeNothing) {
    AsnMachine t;
    auto module = std::make_shared<ModuleClass>();
    module->Ovl.push_back(std::make_shared<OverlayClass>());
    t->calc.CModules.push_back(module);
    ASSERT_TRUE(General::UseOverlay(*t, 1, 0));
    t->calc.currMod = 1;

    const QStringList before = *t->sim.USERASN;
    // An unknown name, a known name with key 34 and a clear with key 35 are refused with the same
    // code. The two that carry a name still leave their row on the tape.
    EXPECT_EQ(t.asn("ASN\"NOSUCH\" 11", 0), 4);
    EXPECT_EQ(t.asn("ASN\"SIN\" 11", 34), 4);
    EXPECT_EQ(t.asn("ASN\"\" 23", 35), 4);
    EXPECT_EQ(*t->sim.USERASN, before);
    EXPECT_EQ(t->sim.USERASN, module->Ovl[0]->ASN);
    EXPECT_FALSE(module->NeedSave);
    EXPECT_EQ(t->calc.currMod, 1);
    // A key without an entry prints nothing when clearing.
    EXPECT_EQ(t.rows(), (QStringList{"ASN \"NOSUCH\"  11", "ASN \"SIN\"  11"}));
}

TEST(KeyAssignment, ProgramModeAssignsAndRecordsNothing) {
    AsnMachine t;
    t->setFlag(Flags::Program, true);
    // The key press shows no line number in PRGM mode, and the finished ASN takes effect at once,
    // so user memory still has no program at the end.
    EXPECT_EQ(BuildFns::ASN(*t, false, 0), 0);
    EXPECT_EQ(t.display(), "ASN _");
    EXPECT_EQ(t.asn("ASN\"SIN\" 11", 0), 0);
    EXPECT_EQ(t.user()[0], entry("SIN", "SIN", "", ""));
    EXPECT_TRUE(t->calc.userMemory().Prg.empty());
}
