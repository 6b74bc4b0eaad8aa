#include "editor/model/EditorSession.h"

#include "editor/model/EditorSessionFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

QString key(const char* function) {
    return QStringList({function, function, "", ""}).join(QChar(0));
}

// The stored items of module 1 edited every way the pages allow, then
// discarded by a page change, the close and the choice of another item: each
// is put back as it was, and so is the mark the edits gave module 1.
TEST_F(EditorSessionTest, DiscardPutsTheStoredItemBackAsItWas) {
    inModule1->Name = "SQ";
    inModule1->Description = "squares";
    inModule1->Instructions = "key X";
    inModule1->Listing = {withComment("LBL\"M\"", ""), withComment("X^2", "square")};
    overlay1->Name = "Trig";
    overlay1->ASN->replace(2, key("SIN"));
    modules()[1]->Name = "Finance";
    modules()[1]->Description = "money";
    const QStringList listing = inModule1->Listing;
    const QStringList asn = *overlay1->ASN;
    const std::vector<ProgramPtr> programs = modules()[1]->Prg;
    const std::vector<OverlayPtr> overlays = modules()[1]->Ovl;

    for (const char* how : {"page change", "close", "choice"}) {
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(std::string(how) + ", page " + std::to_string(page));
            EditorSession& session = openAt(1, 0, 0);
            session.CurrPage = page;
            t.dialogs->questions.clear();
            switch (page) {
                case 0:
                    session.setName(0, "New Program 4 A QQ");
                    session.setDescription("DISCARD ME");
                    session.setInstructions("none");
                    session.codeRows().setCell(1, 2, "cube");
                    // A save whose chooser was cancelled took the rows in.
                    EXPECT_EQ(session.save(0), FileResult::Cancelled);
                    break;
                case 1:
                    session.setName(1, "QQ");
                    session.setKey(0, 2, "COS", "COS");
                    EXPECT_EQ(session.save(1), FileResult::Cancelled);
                    break;
                default:
                    session.setName(2, "QQ");
                    session.setModuleDescription("DISCARD ME");
                    ASSERT_TRUE(session.addToModule(false, "(M0,P0)=>U0"));
                    session.removeFromModule(true, {0});
                    break;
            }
            ASSERT_TRUE(modules()[1]->NeedSave);

            t.dialogs->answers = {Discard};
            if (std::string(how) == "page change") {
                EXPECT_TRUE(session.leavePage(page == 0 ? 1 : 0));
            } else if (std::string(how) == "close") {
                EXPECT_TRUE(session.closePrompts());
            } else {
                EXPECT_TRUE(session.choose(page, page == 2 ? "2" : "0@0"));
            }
            // One question: module 1 has nothing left to ask about.
            EXPECT_EQ(t.dialogs->questions.size(), 1);
            EXPECT_EQ(session.takeDiscarded(), 1 << page);

            EXPECT_EQ(inModule1->Name, "SQ");
            EXPECT_EQ(inModule1->Description, "squares");
            EXPECT_EQ(inModule1->Instructions, "key X");
            EXPECT_EQ(inModule1->Listing, listing);
            EXPECT_EQ(overlay1->Name, "Trig");
            EXPECT_EQ(*overlay1->ASN, asn);
            EXPECT_EQ(modules()[1]->Name, "Finance");
            EXPECT_EQ(modules()[1]->Description, "money");
            EXPECT_EQ(modules()[1]->Prg, programs);
            EXPECT_EQ(modules()[1]->Ovl, overlays);
            EXPECT_FALSE(inModule1->NeedSave);
            EXPECT_FALSE(overlay1->NeedSave);
            EXPECT_FALSE(modules()[1]->NeedSave);
        }
    }
}

TEST_F(EditorSessionTest, ADiscardTakesBackOnlyTheMarkANameEditGaveItsModule) {
    inModule1->Name = "SQ";
    EditorSession& session = openAt(1, 0, 0);
    session.setName(0, "QQ");  // marks module 1, which held no change
    session.setKey(0, 0, "SIN", "SIN");
    ASSERT_TRUE(session.saveToMemory(1));  // a change of module 1 of its own
    t.dialogs->answers = {Discard};
    EXPECT_FALSE(session.PrgSave());
    EXPECT_EQ(inModule1->Name, "SQ");
    EXPECT_TRUE(modules()[1]->NeedSave);

    // A module already marked before the edit stays marked.
    ASSERT_TRUE(session.choose(0, "1@0"));
    session.setName(0, "QQ");
    t.dialogs->answers = {Discard};
    EXPECT_FALSE(session.PrgSave());
    EXPECT_TRUE(modules()[1]->NeedSave);

    // A commit keeps the edit: a later Discard goes back to what was
    // committed.
    modules()[1]->NeedSave = false;
    session.setName(0, "KEPT");
    ASSERT_TRUE(session.saveToMemory(0));
    session.setName(0, "LOST");
    t.dialogs->answers = {Discard};
    EXPECT_FALSE(session.PrgSave());
    EXPECT_EQ(inModule1->Name, "KEPT");
    EXPECT_TRUE(modules()[1]->NeedSave);
}

// The module page's Discard puts back the mark the module had before the
// edits it discards, not none: a module marked before the editor took it up
// (as an ASN into its overlay leaves it), by a commit since, or stored without
// a file keeps its mark, and the close asks about it once, not twice.
TEST_F(EditorSessionTest, AModulesDiscardPutsBackTheMarkItHad) {
    using Edit = std::function<void(EditorSession&)>;
    const Edit rename = [](EditorSession& s) { s.setName(2, "QQ"); };
    const struct {
        const char* name;
        bool markedBefore;
        Edit edit;
        // Expected after the Discard
        bool marked;
        const char* moduleName;
        size_t programs;
    } cases[] = {
        {"marked, renamed", true, rename, true, "Finance", 1},
        {"unmarked, renamed", false, rename, false, "Finance", 1},
        {"unmarked, Clear Programs", false, [](EditorSession& s) { s.clearModule(false); }, false,
         "Finance", 1},
        {"marked, Clear Overlays", true, [](EditorSession& s) { s.clearModule(true); }, true,
         "Finance", 1},
        {"a rename saved to memory", false,
         [](EditorSession& s) {
             s.setName(2, "KEPT");
             ASSERT_TRUE(s.saveToMemory(2));
             s.setName(2, "QQ");
         },
         true, "KEPT", 1},
        {"Add, then Save To Memory", false,
         [](EditorSession& s) {
             ASSERT_TRUE(s.addToModule(false, "(M0,P0)=>U0"));
             ASSERT_TRUE(s.saveToMemory(2));
             s.setName(2, "QQ");
         },
         true, "Finance", 2},
        {"a program renamed and committed into it", false,
         [](EditorSession& s) {
             s.setName(0, "SQ");
             ASSERT_TRUE(s.saveToMemory(0));
             s.setName(2, "QQ");
         },
         true, "Finance", 1},
        {"Duplicate Module, then Save To Memory", false,
         [](EditorSession& s) {
             ASSERT_TRUE(s.duplicate(2));
             ASSERT_TRUE(s.saveToMemory(2));
             s.setName(2, "QQ");
         },
         true, "Copy of Finance", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        modules().resize(3);
        modules()[1]->Name = "Finance";
        modules()[1]->Prg = {inModule1};
        modules()[1]->Ovl = {overlay1};
        modules()[1]->NeedSave = c.markedBefore;
        inModule1->Name = "M";
        EditorSession& session = openAt(1, 0, 0);
        session.CurrPage = 2;
        c.edit(session);
        const ModulePtr module = session.Mo();
        ASSERT_TRUE(module->NeedSave);

        t.dialogs->questions.clear();
        t.dialogs->answers = {Discard};
        EXPECT_TRUE(session.leavePage(0));
        ASSERT_EQ(t.dialogs->questions.size(), 1);
        EXPECT_TRUE(t.dialogs->questions[0].startsWith("Save changes to Module\n"));
        EXPECT_EQ(module->Name, c.moduleName);
        EXPECT_EQ(module->NeedSave, c.marked);
        EXPECT_EQ(module->Prg.size(), c.programs);
        EXPECT_EQ(module->Ovl.size(), 1u);

        t.dialogs->questions.clear();
        t.dialogs->answers = {Discard};
        EXPECT_TRUE(session.closePrompts());
        EXPECT_EQ(t.dialogs->questions.size(), c.marked ? 1 : 0);
        EXPECT_EQ(module->NeedSave, c.marked);
    }
}

// A load whose chooser is cancelled after Discard keeps the edits the
// Discard would have let go.
TEST_F(EditorSessionTest, ALoadThatReadsNothingKeepsWhatTheDiscardWouldHaveUndone) {
    inModule1->Name = "SQ";
    EditorSession& session = openAt(1, 0, 0);
    session.setName(0, "QQ");
    t.dialogs->answers = {Discard};
    EXPECT_FALSE(session.load(0));
    EXPECT_EQ(inModule1->Name, "QQ");
    EXPECT_TRUE(inModule1->NeedSave);
    EXPECT_TRUE(modules()[1]->NeedSave);
    EXPECT_EQ(session.takeDiscarded(), 0);
    // And a later Discard still puts the name back.
    t.dialogs->answers = {Discard};
    EXPECT_FALSE(session.PrgSave());
    EXPECT_EQ(inModule1->Name, "SQ");
    EXPECT_FALSE(modules()[1]->NeedSave);
}

// The module's current overlay removed on its page, the copy that took its
// place current; a Discard puts the module's overlays back, and the keys use
// one of them again, never the copy that left.
TEST_F(EditorSessionTest, ADiscardOfAModulesOverlaysLeavesTheKeysOnAListedOverlay) {
    EditorSession& session = openAt(1, 0, 0);
    session.CurrPage = 2;
    ASSERT_TRUE(session.addToModule(true, "(M1,O0)=>"));
    session.removeFromModule(true, {0});
    ASSERT_NE(General::CurrentOverlay(*t).overlay, overlay1.get());

    t.dialogs->answers = {Discard};
    EXPECT_TRUE(session.leavePage(0));
    const General::OverlayAt at = General::CurrentOverlay(*t);
    EXPECT_EQ(at.module, 1);
    EXPECT_EQ(at.overlay, overlay1.get());
    EXPECT_EQ(t->sim.USERASN, overlay1->ASN);
}

TEST_F(EditorSessionTest, ACodeRowTheCalculatorCannotRunIsNamedAndNeverCommitted) {
    EditorSession& session = openAt(0, 1, 0);
    std::vector<int> shown;
    session.showFaultyRow = [&](int row) { shown.push_back(row); };
    const QStringList stored = user[1]->Listing;
    session.addLine(0, "1.2.3");
    const QString named =
        "Error :\nLine = 002 => 1.2.3\nNot a number as the calculator's keys enter it";
    EXPECT_EQ(session.codeFault(1), named);
    EXPECT_EQ(session.codeFault(0), std::nullopt);

    // Save at the prompt, Save To Memory and Save To File: each names the
    // row and stores nothing; the prompt's Save counts as Cancel.
    t.dialogs->answers = {Save};
    EXPECT_TRUE(session.PrgSave());
    EXPECT_FALSE(session.saveToMemory(0));
    t.dialogs->files = {"never-asked.pzt"};
    EXPECT_EQ(session.save(0), FileResult::Cancelled);
    // Told as a save that failed: nothing was stored.
    const QString notSaved = "Can't save the Program \"" + session.P()->Name + "\"\n" + named;
    EXPECT_EQ(t.dialogs->messages, QStringList({notSaved, notSaved, notSaved}));
    EXPECT_EQ(shown, std::vector<int>({1, 1, 1}));
    EXPECT_EQ(t.dialogs->files.size(), 1u);
    EXPECT_EQ(user[1]->Listing, stored);
    EXPECT_TRUE(session.P()->NeedSave);
    EXPECT_EQ(session.codeRows().cell(1, 1), "1.2.3");  // left to be corrected

    session.codeRows().setCell(1, 1, "1.23");
    EXPECT_TRUE(session.saveToMemory(0));
    EXPECT_EQ(user[1]->Listing.value(1), withComment("1.23", ""));
}

TEST_F(EditorSessionTest, SaveToFileProposesTheItemsName) {
    EditorSession& session = openAt(1, 0, 0);
    inModule1->Name = "SQ";
    overlay1->Name = "Trig keys";
    modules()[1]->Name = "Finance";
    // Every chooser cancelled: nothing is written.
    session.save(0);
    session.save(1);
    session.save(2);
    EXPECT_EQ(t.dialogs->proposedNames, QStringList({"SQ.pzt", "Trig keys.ozt", "Finance.azt"}));
}

}  // namespace
