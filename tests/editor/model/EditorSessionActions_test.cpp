#include "editor/model/EditorSession.h"

#include "core/Bounds.h"
#include "editor/model/EditorSessionFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

#include <gtest/gtest.h>

namespace {

// A listing of n lines "L0".."Ln-1".
QStringList lines(int n) {
    QStringList listing;
    for (int i = 0; i < n; ++i)
        listing << QStringLiteral("L%1").arg(i);
    return listing;
}

QStringList codes(const EditorRows& rows, int column = 1) {
    QStringList list;
    for (int r = 0; r < rows.count(); ++r)
        list << rows.cell(r, column);
    return list;
}

TEST_F(EditorSessionTest, NewItems) {
    EditorSession& session = openAt(1, 0, 0);
    t.dialogs->answers = {Cancel};
    session.markProgram();
    EXPECT_FALSE(session.newItem(0));  // cancelled: the item stays
    EXPECT_EQ(session.P(), inModule1);

    t.dialogs->answers = {Discard};
    ASSERT_TRUE(session.newItem(0));
    EXPECT_EQ(session.P()->Name, "New Program 3");
    EXPECT_EQ(session.P()->Listing, QStringList({"LBL\"New\""}));
    EXPECT_FALSE(session.P()->NeedSave);
    EXPECT_EQ(session.PrgModId(), 0);         // new programs belong to user memory
    EXPECT_EQ(t->calc.currPrg, 0);            // the calculator's pointer stays
    EXPECT_EQ(modules()[0]->Prg.size(), 3u);  // nothing stored yet

    ASSERT_TRUE(session.newItem(1));
    EXPECT_EQ(session.O()->Name, "New Overlay 1");
    EXPECT_EQ(session.OvlModId(), 0);
    ASSERT_TRUE(session.newItem(2));
    EXPECT_EQ(session.Mo()->Name, "New Module 3");
    EXPECT_EQ(t->calc.currMod, 1);
}

TEST_F(EditorSessionTest, ClearAllEmptiesTheRowsAndTheStoredItemWaitsForACommit) {
    const QStringList stored = {"LBL\"U1\"", "STO 00", "RTN"};
    const QString key3 = QStringList({"SIN", "sine", "", ""}).join(QChar(0));
    for (const Answer answer : {Discard, Save}) {
        SCOPED_TRACE(answer == Save ? "Save" : "Discard");
        user[1]->Listing = stored;
        *modules()[0]->Ovl[0]->ASN = QStringList(OverlayClass::kKeys);
        modules()[0]->Ovl[0]->ASN->replace(3, key3);
        EditorSession& session = openAt(0, 1, 0);

        session.clearAll(0);
        EXPECT_EQ(codes(session.codeRows()), QStringList({"LBL\"Untitled\"", "END"}));
        EXPECT_EQ(codes(session.codeRows(), 0), QStringList({"001", "002"}));
        EXPECT_EQ(user[1]->Listing, stored);  // not yet
        EXPECT_TRUE(user[1]->NeedSave);
        session.clearAll(1);
        EXPECT_EQ(session.keyRows(0).count(), OverlayClass::kKeys);
        EXPECT_EQ(session.keyRows(1).count(), OverlayClass::kKeys);
        EXPECT_EQ(session.keyRows(0).cell(3, 1), "");
        EXPECT_EQ(modules()[0]->Ovl[0]->ASN->value(3), key3);
        EXPECT_TRUE(session.O()->NeedSave);

        // Another item chosen: the prompts ask, and only Save empties.
        t.dialogs->answers = {answer, answer};
        ASSERT_TRUE(session.choose(0, "0@0"));
        ASSERT_TRUE(session.choose(1, "0@0"));
        EXPECT_EQ(t.dialogs->questions.size(), 2);
        t.dialogs->questions.clear();
        if (answer == Save) {
            EXPECT_EQ(user[1]->Listing,
                      QStringList({withComment("LBL\"Untitled\"", ""), withComment("END", "")}));
            EXPECT_EQ(modules()[0]->Ovl[0]->ASN->value(3), QStringList(4).join(QChar(0)));
        } else {
            EXPECT_EQ(user[1]->Listing, stored);
            EXPECT_EQ(modules()[0]->Ovl[0]->ASN->value(3), key3);
        }
    }

    // Clear Included empties a module's own lists: a plugged module is marked,
    // so that closing asks before they are kept; a new one has nothing stored.
    EditorSession& session = openAt(1, 0, 0);
    session.clearAll(2);
    EXPECT_TRUE(modules()[1]->Prg.empty() && modules()[1]->Ovl.empty());
    EXPECT_TRUE(modules()[1]->NeedSave);
    t.dialogs->answers = {Discard};
    ASSERT_TRUE(session.newItem(2));
    session.clearAll(2);
    EXPECT_FALSE(session.Mo()->NeedSave);
}

TEST_F(EditorSessionTest, DeleteTable) {
    modules().push_back(std::make_shared<ModuleClass>());  // modules 1, 2, 3
    const struct {
        const char* name;
        int page;
        int mod, prg, ovl;
        Answer answer;  // Save confirms the deletion (its first button)
        EditorSession::Deleted result;
        int programs, overlays, plugged;  // left in user memory; modules plugged
        const char* nameAfter;
        int modAfter;  // the module edited afterwards (-1: a new one)
    } cases[] = {
        {"cancelled", 0, 0, 1, 0, Cancel, EditorSession::Deleted::Cancelled, 3, 1, 3, "", -1},
        {"program of user memory", 0, 0, 1, 0, Save, EditorSession::Deleted::Removed, 2, 1, 3,
         "New Program 2", -1},
        {"new program: nothing to remove", 0, 0, -1, 0, Save, EditorSession::Deleted::Removed, 3, 1,
         3, "New Program 3", -1},
        {"user memory's own overlay: kept, nothing asked", 1, 0, 0, 0, None,
         EditorSession::Deleted::Kept, 3, 1, 3, "Current USER Assignment", -1},
        {"module in the middle: the next follows", 2, 2, 0, 0, Save,
         EditorSession::Deleted::Removed, 3, 1, 2, "", 2},
        {"last module: the one before", 2, 3, 0, 0, Save, EditorSession::Deleted::Removed, 3, 1, 2,
         "", 2},
        {"no module edited: refused", 2, 0, 0, 0, Save, EditorSession::Deleted::Refused, 3, 1, 3,
         "New Module 4", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Memory as the fixture left it, three modules plugged.
        modules().resize(2);
        modules()[0]->Prg = {user[0], user[1], user[2]};
        modules()[0]->Ovl.resize(1);
        modules().push_back(std::make_shared<ModuleClass>());
        modules().push_back(std::make_shared<ModuleClass>());
        const ModulePtr third = modules()[3];
        EditorSession& session = openAt(c.mod, c.prg, c.ovl);
        t.dialogs->answers = {c.answer};
        t.dialogs->questions.clear();
        EXPECT_EQ(session.deleteItem(c.page), c.result);
        if (c.answer == None) {
            EXPECT_TRUE(t.dialogs->questions.isEmpty());
        } else {
            EXPECT_TRUE(t.dialogs->questions.value(0).startsWith(
                "This action will permanently delete the selected data\n"));
            EXPECT_EQ(t.dialogs->icons.last(), Dialogs::Icon::Caution);
        }
        EXPECT_EQ(modules()[0]->Prg.size(), size_t(c.programs));
        EXPECT_EQ(modules()[0]->Ovl.size(), size_t(c.overlays));
        EXPECT_EQ(int(modules().size()) - 1, c.plugged);
        if (c.page == 0 && *c.nameAfter) {
            EXPECT_EQ(session.P()->Name, c.nameAfter);
        }
        if (c.page == 1) {
            EXPECT_EQ(session.O()->Name, c.nameAfter);
        }
        if (c.page == 2 && c.result != EditorSession::Deleted::Cancelled) {
            EXPECT_EQ(session.modIndex(), c.modAfter);
            if (c.modAfter < 0) {
                EXPECT_EQ(session.Mo()->Name, c.nameAfter);
            }
            if (std::string(c.name).starts_with("module in")) {
                EXPECT_EQ(session.Mo(), third);
            }  // moved down into the place
        }
    }

    // A program of a module marks that module; the new program goes to user
    // memory, named after its count.
    openAt(1, 0, 0);
    t.dialogs->answers = {Save};
    s->deleteItem(0);
    EXPECT_TRUE(modules()[1]->Prg.empty());
    EXPECT_TRUE(modules()[1]->NeedSave);
    EXPECT_EQ(s->P()->Name, "New Program 3");
    EXPECT_EQ(s->PrgModId(), 0);
}

TEST_F(EditorSessionTest, RemovingTheLastPluggedModuleShowsANewOne) {
    modules().resize(2);
    EditorSession& session = openAt(1, 0, 0);
    t.dialogs->answers = {Save};
    EXPECT_EQ(session.deleteItem(2), EditorSession::Deleted::Removed);
    EXPECT_EQ(modules().size(), 1u);
    EXPECT_NE(session.Mo(), modules()[0]);
    EXPECT_EQ(session.modIndex(), -1);
    EXPECT_EQ(session.Mo()->Name, "New Module 1");
    // The pointer's module went: it stands at the top of user memory.
    EXPECT_EQ(t->calc.currMod, 0);
    EXPECT_EQ(t->calc.currPrg, -1);
    // The program and overlay of the module left go to user memory when
    // committed, never past the list or into another module.
    session.markProgram();
    session.saveToMemory(0);
    session.saveToMemory(1);
    EXPECT_EQ(modules()[0]->Prg.back(), inModule1);
    EXPECT_EQ(modules()[0]->Ovl.back(), overlay1);
    // And a commit of the new module appends it, never over user memory.
    session.saveToMemory(2);
    EXPECT_EQ(modules().size(), 2u);
    EXPECT_EQ(modules()[1], session.Mo());
}

TEST_F(EditorSessionTest, DuplicatesAreIndependent) {
    EditorSession& session = openAt(1, 0, 0);
    inModule1->Name = "ABC";
    inModule1->FilePath = "/somewhere/abc.pzt";
    ASSERT_TRUE(session.duplicate(0));
    EXPECT_EQ(session.P()->Name, "Copy of ABC");
    EXPECT_TRUE(session.P()->NeedSave);
    EXPECT_TRUE(session.P()->FilePath.isEmpty());
    EXPECT_EQ(session.prgIndex(), -1);
    EXPECT_EQ(session.PrgModId(), 0);
    session.P()->Listing << "STO 01";
    session.setName(0, "Changed");
    EXPECT_EQ(inModule1->Listing, QStringList({"LBL\"M\""}));
    EXPECT_EQ(inModule1->Name, "ABC");
    EXPECT_FALSE(session.duplicate(0));  // a copy is not stored: nothing to copy

    overlay1->ASN->replace(0, "SIN");
    ASSERT_TRUE(session.duplicate(1));
    session.O()->ASN->replace(0, "COS");
    EXPECT_EQ(overlay1->ASN->value(0), "SIN");
    EXPECT_EQ(session.O()->Name, "Copy of ");

    // A module's copy holds records of its own.
    ASSERT_TRUE(session.duplicate(2));
    EXPECT_FALSE(session.Mo()->NeedSave);
    ASSERT_EQ(session.Mo()->Prg.size(), 1u);
    ASSERT_EQ(session.Mo()->Ovl.size(), 1u);
    EXPECT_NE(session.Mo()->Prg[0], inModule1);
    EXPECT_EQ(session.Mo()->Prg[0]->Listing, inModule1->Listing);
    EXPECT_EQ(*session.Mo()->Ovl[0]->ASN, *overlay1->ASN);
    session.Mo()->Prg[0]->Listing << "RTN";
    session.Mo()->Ovl[0]->ASN->replace(0, "TAN");
    EXPECT_EQ(inModule1->Listing, QStringList({"LBL\"M\""}));
    EXPECT_EQ(overlay1->ASN->value(0), "SIN");
    session.Mo()->Prg.clear();
    EXPECT_EQ(modules()[1]->Prg.size(), 1u);  // lists of its own
    ASSERT_TRUE(session.duplicate(0) == false);

    // The prompt runs first; Cancel stops the copy.
    openAt(0, 1, 0);
    s->markProgram();
    t.dialogs->answers = {Cancel};
    EXPECT_FALSE(s->duplicate(0));
    EXPECT_EQ(s->P(), user[1]);
}

TEST_F(EditorSessionTest, LoadAndSaveThroughTheFileChooser) {
    QTemporaryDir dir;
    const QString file = dir.filePath("area.pzt");
    EditorSession& session = openAt(1, 0, 0);
    ASSERT_TRUE(session.newItem(0));
    session.fillPrograms();
    session.addLine(0, "X^2");
    session.setName(0, "AREA");

    // A cancelled chooser saves nothing and keeps the item unsaved.
    EXPECT_EQ(session.save(0), FileResult::Cancelled);
    EXPECT_TRUE(session.P()->NeedSave);
    EXPECT_EQ(session.prgIndex(), -1);
    EXPECT_TRUE(t.dialogs->messages.isEmpty());

    t.dialogs->files = {file};
    EXPECT_EQ(session.save(0), FileResult::Done);
    EXPECT_FALSE(session.P()->NeedSave);
    EXPECT_EQ(session.prgIndex(), 3);
    EXPECT_EQ(session.P()->FilePath, file);
    // Again: the same file without a question, the same place in memory.
    session.codeRows().setCell(1, 2, "squared");
    EXPECT_EQ(session.save(0), FileResult::Done);
    EXPECT_EQ(modules()[0]->Prg.size(), 4u);
    EXPECT_FALSE(modules()[0]->NeedSave);

    // Loaded twice: two programs in user memory, the last one edited.
    t.dialogs->files = {file, file};
    ASSERT_TRUE(session.load(0));
    ASSERT_TRUE(session.load(0));
    EXPECT_EQ(modules()[0]->Prg.size(), 6u);
    EXPECT_EQ(session.prgIndex(), 5);
    EXPECT_EQ(t->calc.currMod, 1);  // the calculator's pointer stays
    EXPECT_EQ(t->calc.currPrg, 0);
    EXPECT_EQ(session.P()->Listing,
              QStringList({withComment("LBL\"New\"", ""), withComment("X^2", "squared")}));
    EXPECT_FALSE(session.P()->NeedSave);
    // A cancelled chooser leaves the page as it was.
    EXPECT_FALSE(session.load(0));
    EXPECT_EQ(session.prgIndex(), 5);

    // A program of a module saved: the module is marked.
    openAt(1, 0, 0);
    t.dialogs->files = {dir.filePath("m.pzt")};
    EXPECT_EQ(s->save(0), FileResult::Done);
    EXPECT_TRUE(modules()[1]->NeedSave);

    // A failed save tells which item, keeps it unsaved and uncommitted.
    s->newItem(1);
    s->fillOverlays();
    s->setKey(0, 2, "SIN", "SIN");
    t.dialogs->files = {dir.filePath("no/folder/x.ozt")};
    EXPECT_EQ(s->save(1), FileResult::Failed);
    EXPECT_EQ(t.dialogs->messages.last(),
              "Can't save the Overlay \"New Overlay 1\"\nProbably the Disk is Full or you don't "
              "have enough permissions");
    EXPECT_TRUE(s->O()->NeedSave);
    EXPECT_EQ(s->ovlIndex(), -1);
    EXPECT_EQ(s->O()->ASN->size(), OverlayClass::kKeys);  // rows taken in place

    // A module: saved, plugged into memory, loaded again as a second module.
    t.dialogs->answers = {Discard};  // module 1 was marked by its program's save
    ASSERT_TRUE(s->newItem(2));
    s->setName(2, "Tools");
    t.dialogs->files = {dir.filePath("tools.azt")};
    EXPECT_EQ(s->save(2), FileResult::Done);
    EXPECT_EQ(s->modIndex(), 3);
    EXPECT_FALSE(s->Mo()->NeedSave);
    t.dialogs->files = {dir.filePath("tools.azt")};
    ASSERT_TRUE(s->load(2));
    EXPECT_EQ(s->modIndex(), 4);
    EXPECT_EQ(s->Mo()->Name, "Tools");
}

TEST_F(EditorSessionTest, ChoosingAnItemByItsTag) {
    EditorSession& session = openAt(0, 0, 0);
    user[2]->NeedSave = true;
    ASSERT_TRUE(session.choose(0, "0@2"));
    EXPECT_EQ(session.P(), user[2]);
    EXPECT_FALSE(user[2]->NeedSave);  // chosen: its mark goes
    ASSERT_TRUE(session.choose(0, "1@0"));
    EXPECT_EQ(session.P(), inModule1);
    EXPECT_EQ(session.PrgModId(), 1);
    ASSERT_TRUE(session.choose(1, "1@0"));
    EXPECT_EQ(session.O(), overlay1);
    ASSERT_TRUE(session.choose(2, "2"));
    EXPECT_EQ(session.modIndex(), 2);
    // Chosen for editing, not for the calculator: its pointer stays.
    EXPECT_EQ(t->calc.currMod, 0);
    EXPECT_EQ(t->calc.currPrg, 0);
    // Stale or foreign rows name nothing; user memory is never the module
    // page's.
    for (const char* tag : {"0@9", "7@0", "x", "", "1@-1", "0"})
        EXPECT_FALSE(session.choose(tag == std::string("0") ? 2 : 0, tag)) << tag;
    EXPECT_EQ(session.modIndex(), 2);

    // The prompt comes first; Cancel keeps the item.
    session.markProgram();
    t.dialogs->answers = {Cancel};
    EXPECT_FALSE(session.choose(0, "0@0"));
    EXPECT_EQ(session.P(), inModule1);
}

TEST_F(EditorSessionTest, AddAndDeleteLineTables) {
    const struct {
        const char* name;
        int rows;    // rows before: "L0".."Ln"
        int rowSel;  // the cursor row
        int at;      // where the new line goes
    } adds[] = {
        {"empty list", 0, 0, 0},     {"middle row", 5, 2, 3},      {"last row", 5, 4, 5},
        {"no cursor row", 5, -1, 5}, {"beyond the rows", 5, 9, 5},
    };
    EditorSession& session = openAt(0, 0, 0);
    for (const auto& c : adds) {
        SCOPED_TRACE(c.name);
        session.P()->Listing = lines(c.rows);
        session.fillPrograms();
        session.P()->NeedSave = false;
        EXPECT_EQ(session.addLine(c.rowSel, "STO "), c.at);
        EXPECT_EQ(session.codeRows().count(), c.rows + 1);
        EXPECT_EQ(session.codeRows().cell(c.at, 1), "STO ");
        EXPECT_EQ(session.codeRows().cell(c.at, 2), "");
        EXPECT_EQ(session.codeRows().cell(c.at, 0),
                  QStringLiteral("%1").arg(c.at + 1, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(session.P()->NeedSave);
    }

    const struct {
        const char* name;
        int rows;
        int rowSel;
        bool removed;
        int after;
    } deletes[] = {
        {"the only row", 1, 0, true, -1},    {"the last of several", 3, 2, true, 1},
        {"a middle row", 3, 1, true, 1},     {"no cursor row", 3, -1, false, -1},
        {"beyond the rows", 3, 3, false, 3},
    };
    for (const auto& c : deletes) {
        SCOPED_TRACE(c.name);
        session.P()->Listing = lines(c.rows);
        session.fillPrograms();
        session.P()->NeedSave = false;
        const EditorSession::LineRemoval r = session.deleteLine(c.rowSel);
        EXPECT_EQ(r.removed, c.removed);
        EXPECT_EQ(r.rowSel, c.after);
        EXPECT_EQ(session.codeRows().count(), c.rows - (c.removed ? 1 : 0));
        EXPECT_TRUE(session.P()->NeedSave);  // also when it only beeps
    }

    // Numbering restarts at each global label, as typed labels show at the
    // next insertion.
    session.P()->Listing = {"STO 01", "LBL\"X\"", "RCL 01", "LBL\"Y\""};
    session.fillPrograms();
    EXPECT_EQ(codes(session.codeRows(), 0), QStringList({"001", "001", "002", "001"}));
    session.codeRows().setCell(0, 1, "LBL\"W\"");
    session.addLine(3, "+");
    EXPECT_EQ(codes(session.codeRows(), 0), QStringList({"001", "001", "002", "001", "002"}));
}

TEST_F(EditorSessionTest, TheScriptAndCommentFieldsWriteIntoTheirRow) {
    EditorSession& session = openAt(0, 0, 0);
    session.P()->Listing = {"LBL\"S\"", withComment("ROM RB:SR(1) = 1", "one"), "RTN"};
    session.fillPrograms();
    EXPECT_EQ(session.boundRow(), -1);
    EXPECT_FALSE(session.storeScript("x"));  // no row: nothing written

    EXPECT_TRUE(session.bindRow(1));
    EXPECT_FALSE(session.bindRow(1));  // already bound: nothing to load
    EXPECT_EQ(session.scriptOf(1), "SR(1) = 1");
    EXPECT_EQ(session.scriptOf(0), "");
    // Lines put in or taken out above: the bound row follows its line.
    session.pasteLines(0, "ENTER\nCLX");
    EXPECT_EQ(session.boundRow(), 3);
    session.codeRows().removeRow(0);
    EXPECT_EQ(session.boundRow(), 2);
    EXPECT_TRUE(session.storeScript("SR(1) = 2"));
    EXPECT_TRUE(session.storeComment("two"));
    EXPECT_EQ(session.codeRows().cell(2, 1), "ROM RB:SR(1) = 2");
    EXPECT_EQ(session.codeRows().cell(2, 2), "two");
    // The line's separators never enter it from a field.
    session.storeScript(QStringLiteral("SR(1) = 5") + QChar(0) + QChar(0x80) + "SR(1) = 6");
    session.storeComment(QStringLiteral("t") + QChar(0) + "wo" + QChar(0x80));
    EXPECT_EQ(session.codeRows().cell(2, 1), "ROM RB:SR(1) = 5SR(1) = 6");
    EXPECT_EQ(session.codeRows().cell(2, 2), "two");
    // An emptied script empties the line's script.
    session.storeScript("");
    EXPECT_EQ(session.codeRows().cell(2, 1), "ROM RB:");
    // The row removed under the fields: they write nowhere.
    session.codeRows().removeRow(2);
    EXPECT_EQ(session.boundRow(), -1);
    EXPECT_FALSE(session.storeComment("lost"));
    EXPECT_EQ(codes(session.codeRows(), 2), QStringList({"", "", ""}));
    // A refill forgets the row.
    session.bindRow(0);
    session.fillPrograms();
    EXPECT_EQ(session.boundRow(), -1);
}

TEST_F(EditorSessionTest, TheFieldsEditTheRowAddLineJustPutIn) {
    const struct {
        const char* name;
        int cursor;  // the row clicked before Add Line
        int added;   // where the new line goes
    } cases[] = {{"under the label", 0, 1}, {"under a middle line", 1, 2}, {"at the end", 2, 3}};
    const QStringList stored = {"LBL\"New\"", "SIN", "GTO 01"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user[0]->Listing = stored;
        EditorSession& session = openAt(0, 0, 0);
        session.bindRow(c.cursor);
        ASSERT_EQ(session.addLine(c.cursor, "ROM RB:"), c.added);
        EXPECT_EQ(session.boundRow(), c.added);
        ASSERT_TRUE(session.storeScript("SR(1)=2"));
        ASSERT_TRUE(session.storeComment("doubled"));
        session.commitProgram();
        QStringList expected = stored;
        expected.insert(c.added, withComment("ROM RB:SR(1)=2", "doubled"));
        for (int i = 0; i < expected.size(); ++i)
            if (!expected[i].contains(QChar(0))) expected[i] = withComment(expected[i], "");
        EXPECT_EQ(user[0]->Listing, expected);
    }

    // Delete Line: the fields edit the line now under the cursor.
    EditorSession& session = openAt(0, 0, 0);
    session.P()->Listing = {"LBL\"S\"", "ROM RB:A=1", "SIN"};
    session.fillPrograms();
    session.bindRow(1);
    session.deleteLine(1);
    EXPECT_EQ(session.boundRow(), 1);
    session.storeComment("sine");
    EXPECT_EQ(codes(session.codeRows(), 2), QStringList({"", "sine"}));
    EXPECT_EQ(codes(session.codeRows()), QStringList({"LBL\"S\"", "SIN"}));
}

TEST_F(EditorSessionTest, AnOperandIsTypedAfterTheFunctionsBlank) {
    const struct {
        const char* code;
        std::optional<int> entry;
    } cases[] = {{"RCL ", 4},
                 {"STO ", 4},
                 {"ON ", 3},
                 {"+", std::nullopt},
                 {"ROM RB:", std::nullopt},
                 {"X<>Y", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(EditorSession::operandEntry(c.code), c.entry) << c.code;

    // What is typed at the entry completes the function.
    EditorSession& session = openAt(0, 0, 0);
    const int row = session.addLine(0, "RCL ");
    QString cell = session.codeRows().cell(row, 1);
    cell.insert(*EditorSession::operandEntry(cell), QStringLiteral("05"));
    session.codeRows().setCell(row, 1, cell);
    session.commitProgram();
    EXPECT_EQ(user[0]->Listing.value(1), withComment("RCL 05", ""));
}

TEST_F(EditorSessionTest, TheScriptToggleAndPageFollowTheRow) {
    EditorSession& session = openAt(0, 0, 0);
    session.P()->Listing = {"LBL\"S\"", "ROM RB:A=1", "SIN", "ROM RB:", "RTN"};
    session.fillPrograms();
    using Page = EditorSession::ScriptPage;
    const auto is = [&session](bool enabled, bool down) {
        const Page p = session.scriptPage();
        return p.enabled == enabled && p.down == down && p.page() == (down ? 1 : 0);
    };
    EXPECT_TRUE(is(false, false));  // no row bound
    session.bindRow(0);
    session.pressScript(true);  // refused on a line without a script
    EXPECT_TRUE(is(false, false));
    session.bindRow(1);
    EXPECT_TRUE(is(true, false));
    session.pressScript(true);
    EXPECT_TRUE(is(true, true));
    session.bindRow(3);  // another script line, an empty one: still shown
    EXPECT_TRUE(is(true, true));
    session.bindRow(2);  // a plain line releases it
    EXPECT_TRUE(is(false, false));
    session.bindRow(1);  // and the next script line starts released
    EXPECT_TRUE(is(true, false));

    // Delete Line: the line under the cursor decides.
    session.pressScript(true);
    session.deleteLine(1);
    EXPECT_TRUE(is(false, false));
    session.bindRow(2);
    session.pressScript(true);
    session.deleteLine(2);  // RTN follows
    EXPECT_TRUE(is(false, false));

    // Add Line: the new line decides.
    session.bindRow(1);
    EXPECT_EQ(session.addLine(1, "ROM RB:"), 2);
    EXPECT_TRUE(is(true, false));
    session.pressScript(true);
    EXPECT_EQ(session.addLine(2, "SIN"), 3);
    EXPECT_TRUE(is(false, false));

    // A script line changed in its cell into another instruction releases it.
    session.bindRow(2);
    session.pressScript(true);
    session.codeRows().setCell(2, 1, "COS");
    EXPECT_TRUE(is(false, false));
    session.codeRows().setCell(2, 1, "ROM RB:");
    EXPECT_TRUE(is(true, false));

    // Filled again with the same program (after a commit) it stays; another
    // program (New, a choice) starts released.
    session.pressScript(true);
    EXPECT_FALSE(session.saveToMemory(0));  // a script row without its script is no line
    session.codeRows().setCell(2, 1, "ROM RB:C=3");
    ASSERT_TRUE(session.saveToMemory(0));
    session.fillPrograms();
    session.bindRow(2);
    EXPECT_TRUE(is(true, true));
    t.dialogs->answers = {Discard};
    ASSERT_TRUE(session.newItem(0));
    session.P()->Listing = {"ROM RB:B=2"};
    session.fillPrograms();
    session.bindRow(0);
    EXPECT_TRUE(is(true, false));
}

TEST_F(EditorSessionTest, AnEditorOpenedAgainAsksNothingUntilSomethingIsEdited) {
    // Committed by Save To Memory, by Save in the prompt, or discarded: the
    // next editor on the same program asks nothing.
    for (const char* how : {"save to memory", "prompt save", "prompt discard"}) {
        SCOPED_TRACE(how);
        EditorSession& session = openAt(0, 1, 0);
        session.addLine(0, "SIN");
        EXPECT_TRUE(session.P()->NeedSave);
        t.dialogs->questions.clear();
        if (std::string(how) == "save to memory") {
            session.saveToMemory(0);
        } else {
            t.dialogs->answers = {std::string(how) == "prompt save" ? Save : Discard};
            EXPECT_TRUE(session.closePrompts());
            EXPECT_EQ(t.dialogs->questions.size(), 1);
        }
        EXPECT_FALSE(user[1]->NeedSave);
        EditorSession& again = openAt(0, 1, 0);
        t.dialogs->questions.clear();
        EXPECT_TRUE(again.closePrompts());
        EXPECT_TRUE(t.dialogs->questions.isEmpty());
        // Every edit marks it again.
        again.setName(0, "ONE");
        EXPECT_TRUE(user[1]->NeedSave);
        again.saveToMemory(0);
    }

    // An overlay the same way.
    EditorSession& session = openAt(0, 0, 0);
    session.setKey(0, 4, "SIN", "SIN");
    session.saveToMemory(1);
    EXPECT_FALSE(session.O()->NeedSave);

    // A module's own mark stays until its file is written: a program
    // committed into it marks it, choosing it keeps it, and so does a Discard
    // at its prompt, which has no edit of its own to take back.
    openAt(0, 0, 0);
    ASSERT_TRUE(s->choose(0, "1@0"));
    s->addLine(0, "SIN");
    s->saveToMemory(0);
    EXPECT_FALSE(s->P()->NeedSave);
    EXPECT_TRUE(modules()[1]->NeedSave);
    t.dialogs->questions.clear();
    ASSERT_TRUE(s->choose(2, "1"));
    EXPECT_TRUE(t.dialogs->questions.isEmpty());
    EXPECT_TRUE(modules()[1]->NeedSave);
    t.dialogs->answers = {Discard};
    EXPECT_TRUE(s->closePrompts());
    ASSERT_EQ(t.dialogs->questions.size(), 1);
    EXPECT_TRUE(t.dialogs->questions[0].startsWith("Save changes to Module\n"));
    EXPECT_TRUE(modules()[1]->NeedSave);
}

TEST_F(EditorSessionTest, APastedListingBecomesOneRowPerLine) {
    const struct {
        const char* name;
        const char* text;
        int rowSel;
        QStringList rows;
        int first, last;
    } cases[] = {
        {"two lines at the cursor row", "STO 00\n0", 1, {"A", "STO 00", "0", "B", "C"}, 1, 2},
        {"blank lines and CR LF",
         "\r\nSTO 00\r\n\r\n  \n0\r\n",
         0,
         {"STO 00", "0", "A", "B", "C"},
         0,
         1},
        {"old Mac line ends, a Tab", "RCL\t01\rX<>Y", 2, {"A", "B", "RCL 01", "X<>Y", "C"}, 2, 3},
        {"no cursor row: at the end", "1\n2", -1, {"A", "B", "C", "1", "2"}, 3, 4},
        {"only blank lines", "\n \r\n", 1, {"A", "B", "C"}, -1, -1},
        {"a script row's own line breaks",
         "ROM RB:SR(2) = SR(1)\rSR(1) = SR(1) * 2\nRTN\rEND",
         0,
         {"ROM RB:SR(2) = SR(1)\rSR(1) = SR(1) * 2", "RTN", "END", "A", "B", "C"},
         0,
         2},
        {"a script row a text editor wrote with LF for CR, then a line of its own",
         "ROM RB:x = SR(1)\nIf x > 0 Then\n\n  SR(1) = x * 2\nEnd If\n\nX^2\n",
         0,
         {"ROM RB:x = SR(1)\rIf x > 0 Then\r\r  SR(1) = x * 2\rEnd If", "X^2", "A", "B", "C"},
         0,
         1},
        {"blanks around a line",
         " 3 \n  STO 01 \n\"AB ",
         3,
         {"A", "B", "C", "3", "STO 01", "\"AB "},
         3,
         5},
    };
    EditorSession& session = openAt(0, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        session.P()->Listing = {"A", "B", "C"};
        session.fillPrograms();
        session.P()->NeedSave = false;
        const EditorSession::RowSpan pasted = session.pasteLines(c.rowSel, c.text);
        EXPECT_EQ(pasted.first, c.first);
        EXPECT_EQ(pasted.last, c.last);
        EXPECT_EQ(codes(session.codeRows()), c.rows);
        EXPECT_EQ(codes(session.codeRows(), 2), QStringList(c.rows.size()));
        EXPECT_EQ(session.P()->NeedSave, !pasted.isEmpty());
        QStringList numbers;
        for (int i = 1; i <= c.rows.size(); ++i)
            numbers << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(codes(session.codeRows(), 0), numbers);
    }

    // The separators of cells and comments never reach a cell.
    session.fillPrograms();
    session.pasteLines(0, QStringLiteral("S%1IN\nCOS%2").arg(QChar(0x80), QChar(0)));
    EXPECT_EQ(codes(session.codeRows()).mid(0, 2), QStringList({"SIN", "COS"}));

    // Only a text of more than one line is a listing; one line goes into a
    // cell as it is.
    for (const char* text : {"STO 00", "STO 00\n", "\n\nSTO 00", "", "\n"})
        EXPECT_FALSE(session.isListing(text)) << text;
    EXPECT_TRUE(session.isListing("STO 00\n0"));
    // A script row of several lines is one row, but no cell's one line.
    EXPECT_TRUE(session.isListing("ROM RB:A = 1\rB = 2\n"));
    EXPECT_TRUE(session.isListing("ROM RB:A = 1\nB = 2\n"));
}

// A program takes no more lines than a file keeps: a paste that would make it
// longer goes in not at all, and Add Line at the bound adds nothing, each
// saying so with the bound; a paste that makes it exactly as long goes in. A
// pasted line longer than a program line keeps, its comment included, is cut
// to it there, and named; the fields take what the line has room for.
TEST_F(EditorSessionTest, NothingGoesInBeyondWhatAFileKeeps) {
    EditorSession& session = openAt(0, 0, 0);
    session.P()->Name = "BIG";
    session.P()->Listing = {"LBL\"BIG\"", "END"};
    session.fillPrograms();
    const auto listing = [](qsizetype n) { return QStringList(n, "STOP").join('\n'); };
    const QString over = "The program \"BIG\" would have 65536 lines, a program keeps 65535.\n";

    EditorSession::RowSpan pasted = session.pasteLines(1, listing(Bounds::kLines - 1));
    EXPECT_TRUE(pasted.isEmpty());
    EXPECT_TRUE(pasted.refused);
    EXPECT_EQ(session.codeRows().count(), 2);
    pasted = session.pasteProgramLines(1, QStringList(Bounds::kLines - 1, "STOP"));
    EXPECT_TRUE(pasted.refused);
    EXPECT_EQ(t.dialogs->messages, QStringList(2, over + "Nothing was pasted."));

    t.dialogs->messages.clear();
    pasted = session.pasteLines(1, listing(Bounds::kLines - 2));
    EXPECT_EQ(pasted.last - pasted.first + 1, Bounds::kLines - 2);
    EXPECT_EQ(session.codeRows().count(), Bounds::kLines);
    EXPECT_EQ(session.addLine(0, "SIN"), -1);
    EXPECT_EQ(session.codeRows().count(), Bounds::kLines);
    EXPECT_EQ(session.codeRows().cell(1, 1), "STOP");
    EXPECT_EQ(t.dialogs->messages, QStringList{over + "The line was not added."});

    t.dialogs->messages.clear();
    session.P()->Listing = {"A"};
    session.fillPrograms();
    const QString script = "ROM RB:" + QString(Bounds::kLine, 'x');
    const QString code(Bounds::kLine - 3, 'c');
    session.pasteProgramLines(0,
                              {withComment("SIN", "kept"), withComment(code, "comment"), script});
    EXPECT_EQ(codes(session.codeRows()),
              QStringList({"SIN", code, script.left(Bounds::kLine), "A"}));
    EXPECT_EQ(codes(session.codeRows(), 2), QStringList({"kept", "co", "", ""}));
    EXPECT_EQ(t.dialogs->messages,
              QStringList{"A program line keeps 65535 characters, its comment included: the "
                          "pasted lines 2, 3 were cut to fit."});

    // Beside a comment of 5, a code keeps 65529; without one, the whole line.
    session.P()->Listing = {withComment("ROM RB:x", "12345"), "SIN"};
    session.fillPrograms();
    EXPECT_EQ(session.codeRoom(0, 1), Bounds::kLine - 6);
    EXPECT_EQ(session.scriptRoom(0), Bounds::kLine - 6 - 7);
    EXPECT_EQ(session.commentRoom(0), Bounds::kLine - 1 - 8);
    EXPECT_EQ(session.codeRoom(1, 1), Bounds::kLine);
}

TEST_F(EditorSessionTest, ALabelTypedOrPastedIsTheLineLblRecords) {
    EditorSession& session = openAt(0, 0, 0);
    session.P()->Listing = {"LBL\"A1\"", "LBL \"HYP\"", "LBL 05", "STO 02", "LBL HYP"};
    session.fillPrograms();
    struct {
        int row;
        const char* code;
        bool marks;
    } cases[] = {
        {1, "LBL\"HYP\"", true}, {2, "LBL 05", false}, {3, "STO 02", false},
        {4, "LBL\"HYP\"", true}, {9, "", false},
    };
    for (const auto& c : cases) {
        session.P()->NeedSave = false;
        session.takeTypedCode(c.row);
        EXPECT_EQ(session.codeRows().cell(c.row, 1), c.code) << c.row;
        EXPECT_EQ(session.P()->NeedSave, c.marks) << c.row;
    }
    EXPECT_EQ(session.codeRows().count(), 5);
    // Each global label starts the count again.
    EXPECT_EQ(codes(session.codeRows(), 0), QStringList({"001", "001", "002", "003", "001"}));

    session.pasteLines(0, "LBL \"SQ\"\nX^2\nLBL a");
    EXPECT_EQ(codes(session.codeRows()).mid(0, 3), QStringList({"LBL\"SQ\"", "X^2", "LBL a"}));
}

TEST_F(EditorSessionTest, ModuleCompositionByMenuRow) {
    EditorSession& session = openAt(2, 0, 0);  // module 2, empty
    user[1]->Name = "A=>(M0,P2)";
    ASSERT_TRUE(session.addToModule(false, "(M0,P1)=>A=>(M0,P2)"));
    ASSERT_TRUE(session.addToModule(false, "(M0,P1)=>A=>(M0,P2)"));
    ASSERT_TRUE(session.addToModule(false, "(M1,P0)=>M"));
    ASSERT_TRUE(session.addToModule(true, "(M1,O0)=>"));
    // Each row a copy of the module's own, as the row's record was.
    const auto& prg = session.Mo()->Prg;
    ASSERT_EQ(prg.size(), 3u);
    EXPECT_EQ(prg[0]->Name, user[1]->Name);
    EXPECT_EQ(prg[2]->Listing, inModule1->Listing);
    EXPECT_TRUE(prg[0] != user[1] && prg[1] != user[1] && prg[0] != prg[1] && prg[2] != inModule1);
    ASSERT_EQ(session.Mo()->Ovl.size(), 1u);
    EXPECT_NE(session.Mo()->Ovl[0], overlay1);
    EXPECT_NE(session.Mo()->Ovl[0]->ASN, overlay1->ASN);
    EXPECT_TRUE(session.Mo()->NeedSave);
    // An edit of the user's program or overlay leaves the module's copies.
    user[1]->Listing << "X^2";
    overlay1->ASN->replace(3, "LN");
    EXPECT_EQ(prg[0]->Listing, QStringList({"LBL\"U1\""}));
    EXPECT_EQ(session.Mo()->Ovl[0]->ASN->value(3), "");
    // Rows that name nothing (any more).
    for (const char* row : {"(M0,P9)=>X", "(M5,P0)=>X", "(M0,O0)=>X", "nonsense"})
        EXPECT_FALSE(session.addToModule(false, row)) << row;

    // One of two rows removed: the other stays, as does the user's record.
    const ProgramPtr first = prg[0];
    const ProgramPtr third = prg[2];
    session.Mo()->NeedSave = false;
    session.removeFromModule(false, {1});
    EXPECT_EQ(session.Mo()->Prg, std::vector<ProgramPtr>({first, third}));
    EXPECT_TRUE(session.Mo()->NeedSave);
    EXPECT_EQ(modules()[0]->Prg[1], user[1]);
    session.removeFromModule(false, {});  // nothing selected: no change
    EXPECT_EQ(session.Mo()->Prg.size(), 2u);

    session.Mo()->NeedSave = false;
    session.clearModule(false);
    session.clearModule(true);
    EXPECT_TRUE(session.Mo()->Prg.empty() && session.Mo()->Ovl.empty());
    EXPECT_TRUE(session.Mo()->NeedSave);  // plugged: emptied, it has changes
}

TEST_F(EditorSessionTest, NothingOverwritesUserMemoryWhenThePointerMovesBehind) {
    EditorSession& session = openAt(1, 0, 0);
    const ProgramPtr memory0 = modules()[0]->Prg[0];
    const OverlayPtr own = modules()[0]->Ovl[0];
    // The viewer or a menu moves the pointer anywhere.
    for (const auto& [mod, prg, ovl] :
         {std::tuple{0, 0, 0}, {0, 99, 99}, {-1, -1, -1}, {7, 3, 5}}) {
        setPointer(*t, mod, prg, 0);
        t->calc.currOvl = ovl;
        session.markProgram();
        session.saveToMemory(0);
        session.saveToMemory(1);
        session.saveToMemory(2);
        t.dialogs->answers = {Save, Save};
        session.PrgSave();
        session.OvlSave();
    }
    EXPECT_EQ(modules().size(), 3u);
    EXPECT_EQ(modules()[0]->Prg.size(), 3u);
    EXPECT_EQ(modules()[0]->Prg[0], memory0);
    EXPECT_EQ(modules()[0]->Ovl, std::vector<OverlayPtr>({own}));
    EXPECT_EQ(modules()[1]->Prg, std::vector<ProgramPtr>({inModule1}));
    EXPECT_EQ(modules()[1]->Ovl, std::vector<OverlayPtr>({overlay1}));

    // New items append to their module, never over another item.
    t.dialogs->answers = {Discard};
    ASSERT_TRUE(session.newItem(2));
    session.saveToMemory(2);
    EXPECT_EQ(modules().size(), 4u);
    EXPECT_EQ(modules()[0]->Name, "Program Memory");
}

}  // namespace

TEST_F(EditorSessionTest, ALongNameIsSoundWhereTheProgramHoldsItAndRefusedWhereTyped) {
    EditorSession& session = openAt(0, 0, 0);
    // The editor's own label, and one a file held: each runs as it reads.
    session.P()->Listing = {"LBL\"Untitled\"", "LBL\"LONGNAME1\"", "X^2", "RTN"};
    session.fillPrograms();
    EXPECT_FALSE(session.codeFault(0));
    EXPECT_FALSE(session.codeFault(1));
    EXPECT_TRUE(session.copiedLines(0, 3));

    // The same spelling typed is a name the keys would have cut.
    session.codeRows().setCell(2, 1, "LBL\"NAMEISLONG\"");
    session.takeTypedCode(2);
    EXPECT_EQ(session.codeRows().cell(2, 1), "LBL\"NAMEISLONG\"");
    // It keeps its refusal as a row goes in above it, and rows copied over it
    // go as text.
    session.addLine(0, "X^2");
    ASSERT_TRUE(session.codeFault(3));
    EXPECT_TRUE(session.codeFault(3)->endsWith("LBL keeps 7 characters of a name"))
        << session.codeFault(3)->toStdString();
    EXPECT_FALSE(session.codeFault(2));
    EXPECT_FALSE(session.copiedLines(2, 4));
    EXPECT_TRUE(session.copiedLines(0, 2));
    EXPECT_FALSE(session.saveToMemory(0));
    EXPECT_EQ(session.P()->Listing.size(), 4);

    // Pasted as a listing alike; typed over with a name the prompt keeps,
    // the row is a line again.
    session.pasteLines(0, "LBL\"LONGERNAME\"\nX^2");
    EXPECT_TRUE(session.codeFault(0));
    for (const int row : {0, 5}) {
        session.codeRows().setCell(row, 1, "LBL\"NAME\"");
        session.takeTypedCode(row);
    }
    EXPECT_TRUE(session.saveToMemory(0));
    EXPECT_EQ(session.P()->Listing, QStringList({"LBL\"NAME\"", "X^2", "LBL\"Untitled\"", "X^2",
                                                 "LBL\"LONGNAME1\"", "LBL\"NAME\"", "RTN"}));
}
