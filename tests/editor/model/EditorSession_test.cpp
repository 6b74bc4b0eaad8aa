#include "editor/model/EditorSession.h"

#include "editor/model/EditorSessionFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

TEST_F(EditorSessionTest, OpeningTable) {
    const ProgramPtr kNew;
    const struct {
        const char* name;
        int mod, prg;
        int ovlMod, ovl;  // the current overlay
        // Expected: the stored program (null: a new one named so) ...
        ProgramPtr program;
        const char* newProgram;
        int prgModId;
        int module;  // the stored module edited, -1 for a new one
    } cases[] = {
        {"user memory, stored program", 0, 2, 0, 0, user[2], "", 0, -1},
        {"module index out of range", 5, 1, 0, 0, user[1], "", 0, -1},
        {"negative module index", -1, 0, 0, 0, user[0], "", 0, -1},
        {"no program", 0, -1, 0, 0, kNew, "New Program 3", 0, -1},
        {"program past the last", 0, 3, 0, 0, kNew, "New Program 3", 0, -1},
        {"application module", 1, 0, 1, 0, inModule1, "", 1, 1},
        {"new items in a module", 2, -1, 0, 0, kNew, "New Program 0", 2, 2},
        // The overlay is the one the keys use, wherever the pointer is.
        {"a module's overlay in use", 0, 1, 1, 0, user[1], "", 0, -1},
    };
    for (const auto& c : cases) {
        setPointer(*t, c.mod, c.prg, 0);
        ASSERT_TRUE(General::UseOverlay(*t, c.ovlMod, c.ovl));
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
        EXPECT_EQ(s.O(), modules()[size_t(c.ovlMod)]->Ovl[size_t(c.ovl)]);
        EXPECT_EQ(s.OvlModId(), c.ovlMod);
        EXPECT_EQ(s.ovlIndex(), c.ovl);
        if (c.module < 0) {
            EXPECT_EQ(s.Mo()->Name, QStringLiteral("New Module %1").arg(modules().size()));
            EXPECT_TRUE(s.Mo()->Prg.empty());
            EXPECT_EQ(s.modIndex(), -1);
        } else {
            EXPECT_EQ(s.Mo(), modules()[size_t(c.module)]);
            EXPECT_EQ(s.modIndex(), c.module);
        }
        // The pointer is the calculator's: the opening only reads it.
        EXPECT_EQ(t->calc.currMod, c.mod);
        EXPECT_EQ(t->calc.currPrg, c.prg);
        EXPECT_EQ(t->calc.currLine, 0);
        // The opening leaves the current overlay where it is.
        const General::OverlayAt current = General::CurrentOverlay(*t);
        EXPECT_EQ(current.module, c.ovlMod);
        EXPECT_EQ(current.index, c.ovl);
        EXPECT_EQ(s.CurrPage, 0);
    }
}

// The pointer and the return links name programs: a change the editor makes
// to program memory moves them with the records they name, and only a
// program or module that went, or a line no longer there, leaves them
// elsewhere, as CLP and a memory file's pointer past its listing do.
TEST_F(EditorSessionTest, ThePointerAndTheReturnLinksFollowWhatTheEditorChanges) {
    using Place = std::array<int, 3>;
    constexpr int kDelete = 0;  // the deletion's confirmation
    const Place kTop = {0, -1, -1};
    const Place kCleared = {-1, -1, 0};
    const auto removeModule1 = [](EditorSession& s) {
        ASSERT_TRUE(s.choose(2, "1"));
        EXPECT_EQ(s.deleteItem(2), EditorSession::Deleted::Removed);
    };
    const struct {
        const char* name;
        Place pointer;
        std::function<void(EditorSession&)> change;
        Place after;
        // The return links of module 1's program (a call from U2) and of U0
        // (a call from module 1's program).
        Place linkM, linkU0;
    } cases[] = {
        {"a program before its own deleted",
         {0, 2, 3},
         [&](EditorSession& s) {
             ASSERT_TRUE(s.choose(0, "0@1"));
             EXPECT_EQ(s.deleteItem(0), EditorSession::Deleted::Removed);
         },
         {0, 1, 3},
         {0, 1, 1},
         {1, 0, 0}},
        {"its program deleted",
         {0, 2, 3},
         [&](EditorSession& s) { EXPECT_EQ(s.deleteItem(0), EditorSession::Deleted::Removed); },
         kTop,
         kCleared,
         {1, 0, 0}},
        {"its line committed away",
         {0, 2, 3},
         [&](EditorSession& s) {
             s.deleteLine(4);
             s.deleteLine(3);
             EXPECT_TRUE(s.commitProgram());
         },
         {0, 2, -1},
         {0, 2, 1},
         {1, 0, 0}},
        {"its program committed with its lines changed",
         {0, 2, 3},
         [&](EditorSession& s) {
             s.codeRows().setCell(3, 1, "9");
             s.markProgram();
             EXPECT_TRUE(s.commitProgram());
         },
         {0, 2, 3},
         {0, 2, 1},
         {1, 0, 0}},
        {"a module before its own removed",
         {2, -1, -1},
         removeModule1,
         {1, -1, -1},
         {0, 2, 1},
         kCleared},
        {"its module removed", {1, 0, 0}, removeModule1, kTop, {0, 2, 1}, kCleared},
        {"its program taken out of its module",
         {1, 0, 0},
         [&](EditorSession& s) {
             ASSERT_TRUE(s.choose(2, "1"));
             s.removeFromModule(false, {0});
         },
         kTop,
         {0, 2, 1},
         kCleared},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's memory afresh.
        modules().resize(1);
        modules()[0]->Prg.clear();
        SetUp();
        user[2]->Listing = {"LBL\"U2\"", "1", "2", "3", "4"};
        inModule1->BackModIndex = 0;
        inModule1->BackPrgIndex = 2;
        inModule1->BackLineIndex = 1;
        user[0]->BackModIndex = 1;
        user[0]->BackPrgIndex = 0;
        user[0]->BackLineIndex = 0;
        EditorSession& session = openAt(0, 2, 0);
        setPointer(*t, c.pointer[0], c.pointer[1], c.pointer[2]);
        t.dialogs->answers = {kDelete};
        c.change(session);
        const VarsCalculator& v = t->calc;
        EXPECT_EQ((Place{v.currMod, v.currPrg, v.currLine}), c.after);
        EXPECT_EQ(
            (Place{inModule1->BackModIndex, inModule1->BackPrgIndex, inModule1->BackLineIndex}),
            c.linkM);
        EXPECT_EQ((Place{user[0]->BackModIndex, user[0]->BackPrgIndex, user[0]->BackLineIndex}),
                  c.linkU0);
    }
}

TEST_F(EditorSessionTest, NewItemsAreNamedAfterTheCountOfTheModulesItems) {
    setPointer(*t, 1, -1, 0);
    EditorSession s(*t);
    s.open();
    EXPECT_EQ(s.P()->Name, "New Program 1");
    EXPECT_FALSE(s.P()->NeedSave);
    // A new overlay goes to user memory, which holds the user's own.
    ASSERT_TRUE(s.newItem(1));
    EXPECT_EQ(s.O()->Name, "New Overlay 1");
    EXPECT_EQ(s.O()->ASN->size(), OverlayClass::kKeys);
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
    General::UseOverlay(*t, 1, 0);
    EditorSession s(*t);
    s.open();
    ASSERT_EQ(s.prgIndex(), 0);

    // Another command moves the pointer and reorders memory behind the editor.
    setPointer(*t, 0, 2, 0);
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

// Memory changed behind the pages. The user's own overlay, edited, is
// replaced with user memory (a memory file loaded): the page keeps its edit
// for the overlay memory holds now and says so, and the commit writes it
// there. Module 1 unplugged: its program, edited, stays on its page as a new
// program of user memory, said so, which the commit appends once; its
// overlay, not edited, gives way to a new one, and the module page goes on
// with the module that took its place, unsaid.
TEST_F(EditorSessionTest, ThePagesFollowWhatMemoryHoldsNow) {
    {
        EditorSession& s = openAt(0, 0, 0);
        s.setKey(0, 2, "SIN", "SIN");
        s.markOverlay();
        auto memory = std::make_shared<ModuleClass>(*modules()[0]);
        memory->Ovl[0] = std::make_shared<OverlayClass>(*memory->Ovl[0]);
        memory->Ovl[0]->ASN = OverlayClass::newAsn();
        const OverlayPtr loaded = memory->Ovl[0];
        modules()[0] = memory;
        s.followMemory();
        const EditorSession::Followed followed = s.takeFollowed();
        EXPECT_EQ(followed.refill, 0);
        ASSERT_EQ(followed.told.size(), 1);
        EXPECT_TRUE(followed.told[0].startsWith(
            "The overlay \"Current USER Assignment\" that the editor shows was replaced"))
            << followed.told[0].toStdString();
        EXPECT_EQ(s.O(), loaded);
        EXPECT_EQ(s.keyRows(0).cell(2, 1), "SIN");
        s.commitOverlay();
        EXPECT_EQ(modules()[0]->Ovl.size(), 1u);
        EXPECT_EQ(loaded->ASN->at(2).section(QChar(0), 0, 0), "SIN");
    }
    {
        EditorSession& s = openAt(1, 0, 0);
        const ModulePtr next = modules()[2];
        s.markProgram();
        modules().erase(modules().begin() + 1);
        s.followMemory();
        const EditorSession::Followed followed = s.takeFollowed();
        EXPECT_EQ(followed.refill, (1 << 1) | (1 << 2));
        ASSERT_EQ(followed.told.size(), 1);
        EXPECT_TRUE(followed.told[0].startsWith(
            "The program \"Untitled 3\" that the editor shows is no longer in memory."))
            << followed.told[0].toStdString();
        EXPECT_EQ(s.P(), inModule1);
        EXPECT_EQ(s.O()->Name, "New Overlay 1");
        EXPECT_EQ(s.Mo(), next);
        ASSERT_TRUE(s.saveToMemory(0));
        ASSERT_TRUE(s.saveToMemory(0));
        EXPECT_EQ(modules()[0]->Prg.size(), 4u);
        EXPECT_EQ(modules()[0]->Prg[3], inModule1);
    }
}

TEST_F(EditorSessionTest, CommitPromptTable) {
    QTemporaryDir dir;
    const QString goodFile = dir.filePath("saved.azt");
    const QString badFile = dir.filePath("missing/folder/saved.azt");
    const struct {
        const char* name;
        int page;
        int mod, prg, ovl;  // the pointer at the opening
        bool edited;        // the item is marked unsaved and its rows edited
        Answer answer;
        const char* file;  // the module file chosen at Save ("" cancels)
        // Expected
        bool asked;
        bool cancelled;
        bool taken;  // the record holds the edited rows
        int index;
        bool needSave;
        bool holderMarked = false;
        int messages = 0;  // the file routine tells its own fault first
    } cases[] = {
        {"program unchanged", 0, 0, 1, 0, false, None, "", false, false, false, 1, false, false},
        // Save and Discard settle a program's or overlay's rows: its mark goes.
        {"stored program, Save", 0, 0, 1, 0, true, Save, "", true, false, true, 1, false, false},
        {"module's program, Save", 0, 1, 0, 0, true, Save, "", true, false, true, 0, false, true},
        {"new program, Save", 0, 0, -1, 0, true, Save, "", true, false, true, 3, false, false},
        {"new program, Discard", 0, 0, -1, 0, true, Discard, "", true, false, false, -1, false},
        {"stored program, Cancel", 0, 0, 2, 0, true, Cancel, "", true, true, false, 2, true},
        {"new overlay, Save", 1, 0, -1, -1, true, Save, "", true, false, true, 1, false, false},
        {"module's overlay, Save", 1, 1, 0, 0, true, Save, "", true, false, true, 0, false, true},
        {"overlay, Discard", 1, 0, 0, 0, true, Discard, "", true, false, false, 0, false},
        {"overlay, Cancel", 1, 0, 0, 0, true, Cancel, "", true, true, false, 0, true},
        {"new module, Save", 2, 0, 0, 0, true, Save, "good", true, false, true, 3, false},
        {"stored module, Save", 2, 1, 0, 0, true, Save, "good", true, false, true, 1, false},
        {"module, chooser cancelled", 2, 0, 0, 0, true, Save, "", true, true, false, -1, true},
        {"module, write fails", 2, 0, 0, 0, true, Save, "bad", true, true, false, -1, true, false,
         2},
        {"module, Discard", 2, 0, 0, 0, true, Discard, "", true, false, false, -1, false},
        {"module, Cancel", 2, 1, 0, 0, true, Cancel, "", true, true, false, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const ModulePtr& m : modules())
            m->NeedSave = false;
        EditorSession& session = openAt(c.mod, c.prg, c.ovl);
        t.dialogs->questions.clear();
        t.dialogs->icons.clear();
        t.dialogs->messages.clear();
        t.dialogs->answers.clear();
        t.dialogs->files.clear();
        if (c.answer != None) t.dialogs->answers.push_back(c.answer);
        if (std::string(c.file) == "good") t.dialogs->files.push_back(goodFile);
        if (std::string(c.file) == "bad") t.dialogs->files.push_back(badFile);
        if (c.edited) {
            if (c.page == 0) {
                session.markProgram();
                session.codeRows().setCell(0, 2, "edited");
            } else if (c.page == 1) {
                session.setKey(0, 5, "SIN", "sine");
            } else {
                session.setName(2, "Built");
            }
        }

        EXPECT_EQ(session.prompt(c.page), c.cancelled);
        EXPECT_EQ(t.dialogs->questions.size(), c.asked ? 1 : 0);
        for (const Dialogs::Icon icon : t.dialogs->icons)
            EXPECT_EQ(icon, Dialogs::Icon::Caution);
        EXPECT_EQ(t.dialogs->messages.size(), c.messages);
        switch (c.page) {
            case 0:
                EXPECT_EQ(session.P()->Listing.value(0).endsWith("edited"), c.taken);
                EXPECT_EQ(session.prgIndex(), c.index);
                EXPECT_EQ(session.P()->NeedSave, c.needSave);
                EXPECT_EQ(modules()[size_t(c.mod)]->NeedSave, c.holderMarked);
                if (c.asked) {
                    EXPECT_TRUE(t.dialogs->questions[0].startsWith(
                        "Do you want to save changes to Program\n"));
                }
                break;
            case 1:
                EXPECT_EQ(session.O()->ASN->value(5) ==
                              QStringList({"SIN", "sine", "", ""}).join(QChar(0)),
                          c.taken);
                EXPECT_EQ(session.ovlIndex(), c.index);
                EXPECT_EQ(session.O()->NeedSave, c.needSave);
                EXPECT_EQ(modules()[size_t(c.mod)]->NeedSave, c.holderMarked);
                break;
            default:
                EXPECT_EQ(QFile::exists(goodFile), c.taken);
                EXPECT_EQ(session.modIndex(), c.index);
                EXPECT_EQ(session.Mo()->NeedSave, c.needSave);
                if (c.asked) {
                    EXPECT_EQ(t.dialogs->questions[0], "Save changes to Module\nBuilt ?");
                }
                if (c.messages) {
                    EXPECT_EQ(t.dialogs->messages.last(),
                              "Can't save the Application Module\nProbably the Disk is Full or "
                              "you don't have enough permissions");
                }
                break;
        }
        QFile::remove(goodFile);
        if (c.index > 2 && c.page == 2) modules().pop_back();
        if (c.index == 3 && c.page == 0) modules()[0]->Prg.pop_back();
        if (c.page == 1 && c.prg == -1 && c.index == 1) modules()[0]->Ovl.pop_back();
    }
}

TEST_F(EditorSessionTest, ANewItemCommittedTwiceIsStoredOnce) {
    EditorSession& session = openAt(0, -1, -1);
    session.markProgram();
    session.setKey(1, 0, "COS", "COS");
    t.dialogs->answers = {Save, Save};
    EXPECT_FALSE(session.PrgSave());
    EXPECT_FALSE(session.OvlSave());
    EXPECT_FALSE(session.P()->NeedSave);  // a commit clears the mark
    EXPECT_FALSE(session.O()->NeedSave);
    session.codeRows().setCell(0, 2, "again");
    session.markProgram();
    t.dialogs->answers = {Save};
    EXPECT_FALSE(session.PrgSave());
    EXPECT_EQ(t.dialogs->questions.size(), 3);
    session.saveToMemory(0);
    session.saveToMemory(1);
    EXPECT_EQ(modules()[0]->Prg.size(), 4u);
    EXPECT_EQ(modules()[0]->Ovl.size(), 2u);
    EXPECT_EQ(modules()[0]->Prg[3], session.P());
    EXPECT_EQ(session.P()->Listing, QStringList({withComment("LBL\"New\"", "again")}));
    EXPECT_EQ(session.prgIndex(), 3);
    EXPECT_EQ(t->calc.currPrg, -1);  // stored, not made current
    // Stored, the overlay waits to be chosen: the keys keep theirs.
    EXPECT_EQ(General::CurrentOverlay(*t).index, 0);

    // The module too, stored without its file.
    session.setName(2, "Tools");
    session.saveToMemory(2);
    session.saveToMemory(2);
    EXPECT_EQ(modules().size(), 4u);
    EXPECT_EQ(session.modIndex(), 3);
    EXPECT_TRUE(session.Mo()->NeedSave);
}

TEST_F(EditorSessionTest, APageChangeAsksAboutThePageLeft) {
    EditorSession& session = openAt(0, 1, 0);
    EXPECT_TRUE(session.leavePage(1));  // nothing to ask
    EXPECT_EQ(session.CurrPage, 1);
    session.setKey(0, 0, "SIN", "SIN");
    t.dialogs->answers = {Cancel};
    EXPECT_FALSE(session.leavePage(2));
    EXPECT_EQ(session.CurrPage, 1);
    EXPECT_EQ(t.dialogs->questions.size(), 1);
    EXPECT_TRUE(session.leavePage(1));  // no change of page: nothing asked
    EXPECT_EQ(t.dialogs->questions.size(), 1);
    t.dialogs->answers = {Discard};
    EXPECT_TRUE(session.leavePage(0));
    EXPECT_EQ(session.CurrPage, 0);
    // Discard leaves the record as it was and settles the rows: the mark goes.
    EXPECT_EQ(modules()[0]->Ovl[0]->ASN->value(0), "");
    EXPECT_FALSE(session.O()->NeedSave);
}

TEST_F(EditorSessionTest, ClosingAsksOncePerMarkedModule) {
    modules()[1]->Name = "First";
    modules().push_back(std::make_shared<ModuleClass>());
    modules()[3]->Name = "Third";
    EditorSession& session = openAt(1, 0, 0);
    session.setName(0, "SQ");  // marks the program and module 1, which holds it
    session.markModule();      // and a change made on the module page
    modules()[3]->NeedSave = true;
    // Module 1 is the module page's: its own prompt asks about it, and its
    // Discard clears the mark, so the round of the modules skips it.
    t.dialogs->answers = {Discard, Discard, Cancel};
    EXPECT_FALSE(session.closePrompts());
    EXPECT_EQ(t.dialogs->questions, QStringList({"Do you want to save changes to Program\nSQ ?",
                                                 "Save changes to Module\nFirst ?",
                                                 "Save changes to Application Module:\nThird ?"}));
    // Each answer may lose work: the caution icon.
    EXPECT_EQ(t.dialogs->icons, QList<Dialogs::Icon>(3, Dialogs::Icon::Caution));
    EXPECT_FALSE(modules()[1]->NeedSave);

    // A module whose file cannot be written is told and stays marked (the
    // quit asks about it again), and the close goes on.
    // The program was discarded: only the module is asked about.
    t.dialogs->questions.clear();
    QTemporaryDir dir;
    t.dialogs->answers = {Save};
    t.dialogs->files = {dir.filePath("no/such/folder/third.azt")};
    EXPECT_TRUE(session.closePrompts());
    EXPECT_EQ(t.dialogs->questions, QStringList({"Save changes to Application Module:\nThird ?"}));
    EXPECT_EQ(t.dialogs->messages.last(),
              "Can't save the Application Module\nProbably the Disk is Full or you don't have "
              "enough permissions");
    EXPECT_FALSE(modules()[2]->NeedSave);
    EXPECT_TRUE(modules()[3]->NeedSave);
}

}  // namespace
