#include "editor/model/EditorSession.h"

#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

// User memory with three programs and its own overlay; module 1 with one
// program and one overlay, module 2 empty.
struct EditorSessionTest : ::testing::Test {
    TestMachine t;
    ProgramPtr user[3];
    ProgramPtr inModule1;
    OverlayPtr overlay1;

    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            user[i] = addProgram(*t, 0, {QStringLiteral("LBL\"U%1\"").arg(i)});
        inModule1 = addProgram(*t, 1, {QStringLiteral("LBL\"M\"")});
        overlay1 = std::make_shared<OverlayClass>();
        modules()[1]->Ovl.push_back(overlay1);
        modules().push_back(std::make_shared<ModuleClass>());
        for (const ModulePtr& m : modules())
            m->NeedSave = false;
    }
    std::vector<ModulePtr>& modules() { return t->calc.CModules; }
};

TEST_F(EditorSessionTest, OpeningTable) {
    const ProgramPtr kNew;
    const struct {
        const char* name;
        int mod, prg, ovl;
        // Expected: the stored program (null: a new one named so) ...
        ProgramPtr program;
        const char* newProgram;
        int prgModId;
        bool storedOverlay;
        int ovlModId;
        int module;  // the stored module edited, -1 for a new one
        int modAfter, prgAfter, ovlAfter;
    } cases[] = {
        {"user memory, stored program", 0, 2, 0, user[2], "", 0, true, 0, -1, -1, 2, 0},
        {"module index out of range", 5, 1, 0, user[1], "", 0, true, 0, -1, -1, 1, 0},
        {"negative module index", -1, 0, 0, user[0], "", 0, true, 0, -1, -1, 0, 0},
        {"no program", 0, -1, -1, kNew, "New Program 3", 0, false, 0, -1, -1, -1, -1},
        {"program past the last", 0, 3, 1, kNew, "New Program 3", 0, false, 0, -1, -1, -1, -1},
        {"application module", 1, 0, 0, inModule1, "", 1, true, 1, 1, 1, 0, 0},
        {"new items in a module", 2, -1, 0, kNew, "New Program 0", 2, false, 2, 2, 2, -1, -1},
    };
    for (const auto& c : cases) {
        setPointer(*t, c.mod, c.prg, 0);
        t->calc.currOvl = c.ovl;
        EditorSession s(*t);
        s.open();
        SCOPED_TRACE(c.name);
        if (c.program) {
            EXPECT_EQ(s.P(), c.program);
        } else {
            ASSERT_TRUE(s.P());
            EXPECT_EQ(s.P()->Name, c.newProgram);
            EXPECT_EQ(s.P()->Listing, QStringList({"LBL\"New\""}));
            EXPECT_EQ(s.prgIndex(), -1);
        }
        EXPECT_EQ(s.PrgModId(), c.prgModId);
        EXPECT_EQ(s.OvlModId(), c.ovlModId);
        EXPECT_EQ(s.ovlIndex() >= 0, c.storedOverlay);
        if (c.module < 0) {
            EXPECT_EQ(s.Mo()->Name, QStringLiteral("New Module %1").arg(modules().size()));
            EXPECT_TRUE(s.Mo()->Prg.empty());
            EXPECT_EQ(s.modIndex(), -1);
        } else {
            EXPECT_EQ(s.Mo(), modules()[size_t(c.module)]);
            EXPECT_EQ(s.modIndex(), c.module);
        }
        EXPECT_EQ(t->calc.currMod, c.modAfter);
        EXPECT_EQ(t->calc.currPrg, c.prgAfter);
        EXPECT_EQ(t->calc.currOvl, c.ovlAfter);
        EXPECT_EQ(s.CurrPage, 0);
    }
}

TEST_F(EditorSessionTest, NewItemsAreNamedAfterTheCountOfTheModulesItems) {
    setPointer(*t, 1, -1, 0);
    t->calc.currOvl = 7;
    EditorSession s(*t);
    s.open();
    EXPECT_EQ(s.P()->Name, "New Program 1");
    EXPECT_EQ(s.O()->Name, "New Overlay 1");
    EXPECT_EQ(s.O()->ASN->size(), OverlayClass::kKeys);
    EXPECT_FALSE(s.P()->NeedSave);
}

TEST_F(EditorSessionTest, OpeningKeepsUnsavedMarks) {
    user[1]->NeedSave = true;
    modules()[0]->Ovl[0]->NeedSave = true;
    modules()[1]->NeedSave = true;
    setPointer(*t, 0, 1, 0);
    t->calc.currOvl = 0;
    EditorSession(*t).open();
    EXPECT_TRUE(user[1]->NeedSave);
    EXPECT_TRUE(modules()[0]->Ovl[0]->NeedSave);

    setPointer(*t, 1, 0, 0);
    EditorSession(*t).open();
    EXPECT_TRUE(modules()[1]->NeedSave);
}

TEST_F(EditorSessionTest, ItemsAreFoundByIdentityNotThroughThePointer) {
    setPointer(*t, 1, 0, 0);
    t->calc.currOvl = 0;
    EditorSession s(*t);
    s.open();
    ASSERT_EQ(s.prgIndex(), 0);

    // Another command moves the pointer and reorders memory behind the editor.
    setPointer(*t, 0, 2, 0);
    t->calc.currOvl = -1;
    modules()[1]->Prg.insert(modules()[1]->Prg.begin(), user[0]);
    std::swap(modules()[1], modules()[2]);
    EXPECT_EQ(s.P(), inModule1);
    // The holder is found where it went, and the program in it.
    EXPECT_EQ(s.PrgModId(), 2);
    EXPECT_EQ(s.prgIndex(), 1);
    EXPECT_EQ(s.modIndex(), 2);
    std::swap(modules()[1], modules()[2]);
    EXPECT_EQ(s.PrgModId(), 1);
    EXPECT_EQ(s.prgIndex(), 1);
    EXPECT_EQ(s.ovlIndex(), 0);

    // A record that stands twice keeps the place it was found at.
    modules()[1]->Prg.push_back(inModule1);
    EXPECT_EQ(s.prgIndex(), 1);

    // Unplugged: not stored any more; its program and overlay would go to
    // user memory as new items.
    modules().erase(modules().begin() + 1);
    EXPECT_EQ(s.modIndex(), -1);
    EXPECT_EQ(s.PrgModId(), 0);
    EXPECT_EQ(s.prgIndex(), -1);
    EXPECT_EQ(s.OvlModId(), 0);
    EXPECT_EQ(s.ovlIndex(), -1);
}

}  // namespace
