#include "controls/CustomBevel.h"
#include "controls/ExpandLB.h"
#include "controls/GridCursor.h"
#include "controls/SdEditField.h"
#include "core/Cell.h"
#include "core/ProgramLine.h"
#include "editor/WEditors.h"
#include "engine/Run.h"
#include "engine/RunSupport.h"
#include "printer/model/ExportChoices.h"
#include "printer/model/TextExport.h"
#include "shell/StartedApp.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"

#include <QComboBox>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Ctl = EditorControls::Id;
enum Answer { Save = 0, Discard = 1, Cancel = 2 };

struct EditorFollowsMemoryTest : StartedApp {
    QTemporaryDir dir;
    QPointer<WEditors> editor;

    void TearDown() override {
        delete editor.data();
        StartedApp::TearDown();
    }

    // The programs of memory, anywhere, that hold the global label.
    int holding(const QString& label) {
        int n = 0;
        for (const ModulePtr& module : m().calc.CModules)
            for (const ProgramPtr& program : module->Prg)
                for (const QString& line : program->Listing)
                    if (ProgramLine::isGlobalLabel(line) &&
                        ProgramLine::quoted(ProgramLine::instruction(line)) == label)
                        ++n;
        return n;
    }
    ProgramPtr programNamed(const QString& name) {
        for (const ModulePtr& module : m().calc.CModules)
            for (const ProgramPtr& program : module->Prg)
                if (program->Name == name) return program;
        return nullptr;
    }
    // The export of every program, written to a file of the test's own.
    QString exportPrograms() {
        ExportChoices programs = ExportChoices::initial(m());
        programs.main = false;
        programs.programs = true;
        const QString path = dir.filePath("programs.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(TextExport::write(file, m(), programs, QDateTime::currentDateTime()));
        return path;
    }
    void openEditorOn(int module, int program) {
        m().calc.currMod = module;
        m().calc.currPrg = program;
        m().calc.currLine = 0;
        choose(MenuId::MPrgEditor);
        editor = app->editor();
        ASSERT_TRUE(editor);
    }
    // Delete Line on the code row.
    void deleteRow(int row) {
        editor->lbCode()->cursor().rowSel = row;
        QTest::mouseClick(editor->bevel(Ctl::beDelLine), Qt::LeftButton);
    }
    QStringList codeRows() {
        QStringList rows;
        for (int r = 0; r < editor->lbCode()->ListCount(); ++r)
            rows << editor->lbCode()->Cell(r, 1);
        return rows;
    }
    // The change notice the editor follows, which comes with the next turn.
    void settle() { f.clock->advance(0); }
};

// Keyed in, exported, edited in the editor (the row 1 deleted) and, with the
// editor in front, imported back: the editor says that the program it shows
// was replaced and keeps the edit, Select Program shows AB, and Save To
// Memory writes the edit into the AB memory holds: one AB, which adds X to
// itself.
TEST_F(EditorFollowsMemoryTest, AnImportUnderTheEditorLeavesItsSaveWritingToTheProgramAsItStands) {
    constexpr int kA = 11, kB = 12;
    press(m(), {Key::Prgm, Key::Shift, Key::Sto, Key::Alpha, kA, kB, Key::Alpha, Key::D1, Key::Plus,
                Key::Prgm});
    ASSERT_EQ(m().calc.userMemory().Prg.size(), 1u);
    ASSERT_EQ(m().calc.userMemory().Prg[0]->Listing, QStringList({"LBL\"AB\"", "1", "+"}));
    const QString exported = exportPrograms();

    openEditorOn(0, 0);
    ASSERT_EQ(editor->session().P()->Name, "AB");
    deleteRow(1);
    ASSERT_EQ(codeRows(), QStringList({"LBL\"AB\"", "+"}));

    f.dialogs->files = {exported};
    choose(MenuId::MFileImport);
    settle();
    ASSERT_EQ(f.dialogs->messages.size(), 1);
    EXPECT_TRUE(f.dialogs->messages[0].startsWith(
        "The program \"AB\" that the editor shows was replaced in memory."))
        << f.dialogs->messages[0].toStdString();
    EXPECT_EQ(editor->puSelect(0)->currentText(), "AB");
    EXPECT_EQ(codeRows(), QStringList({"LBL\"AB\"", "+"}));

    QTest::mouseClick(editor->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
    EXPECT_EQ(holding("AB"), 1);
    editor->BuClose_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(editor);

    press(m(), {Key::D5, Key::Enter, Key::Xeq, Key::Alpha, kA, kB, Key::Alpha});
    runToEnd(*f.clock, m());
    EXPECT_EQ(Cell::value(m().calc.Stack[VarsCalculator::X]), 10.0);
}

// Each change that replaces or removes the program the editor shows, the
// page edited (its row 1 deleted) or not. A program of the same name back in
// its place: the edited page keeps its edit for it and says so, the page not
// edited shows it. None: the edited page keeps its program as a new one and
// says so, the page not edited shows a new program. Either way Save To
// Memory leaves one program of the label, holding what the page shows.
TEST_F(EditorFollowsMemoryTest, EveryChangeThatReplacesOrRemovesThePagesProgramIsFollowed) {
    const QString replaced = "The program \"AB\" that the editor shows was replaced in memory.";
    const QString gone = "The program \"AB\" that the editor shows is no longer in memory.";
    const QString memoryFile = dir.filePath("memory.mzt");
    const struct {
        const char* name;
        int module;  // the program's
        bool edited;
        std::function<void()> change;
        QString told;  // the start of the one message, "" for none
        const char* shown;
        QStringList saved;  // the rows Save To Memory stores, none when not pressed
    } cases[] = {
        {"an import, edited",
         0,
         true,
         [&] {
             f.dialogs->files = {exportPrograms()};
             app->MFileImport_Action();
         },
         replaced,
         "AB",
         {"LBL\"AB\"", "+"}},
        {"an import, not edited",
         0,
         false,
         [&] {
             f.dialogs->files = {exportPrograms()};
             app->MFileImport_Action();
         },
         "",
         "AB",
         {}},
        {"a memory file loaded, edited",
         0,
         true,
         [&] {
             f.dialogs->files = {memoryFile};
             app->MFileLoadMem_Action();
         },
         replaced,
         "AB",
         {"LBL\"AB\"", "+"}},
        {"Clear All Programs, edited",
         0,
         true,
         [&] { app->MPrgClearAll_Action(); },
         gone,
         "AB",
         {"LBL\"AB\"", "+"}},
        {"Clear All Programs, not edited",
         0,
         false,
         [&] { app->MPrgClearAll_Action(); },
         "",
         "New Program 0",
         {}},
        {"CLP run by a program, edited",
         0,
         true,
         [&] {
             addProgram(m(), 0, {"LBL\"CL\"", "CLP\"AB\""});
             m().calc.currPrg = m().calc.userMemory().lastPrg();
             m().calc.currLine = 0;
             Calculator::RUNSTOP(m(), true);
             runToEnd(*f.clock, m());
         },
         gone,
         "AB",
         {"LBL\"AB\"", "+"}},
        {"its module unplugged, edited",
         1,
         true,
         [&] {
             m().calc.currMod = 1;
             app->MModDelSel_Action();
         },
         gone,
         "AB",
         {"LBL\"AB\"", "+"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m().calc.CModules.resize(1);
        m().calc.userMemory().Prg.clear();
        auto module = std::make_shared<ModuleClass>();
        module->Name = "Squares";
        m().calc.CModules.push_back(module);
        addProgram(m(), c.module, {"LBL\"AB\"", "1", "+"})->Name = "AB";
        f.dialogs->files = {memoryFile};
        app->MFileSaveAll_Action();
        ASSERT_TRUE(QFile::exists(memoryFile));
        f.dialogs->messages.clear();

        openEditorOn(c.module, 0);
        ASSERT_EQ(editor->session().P()->Name, "AB");
        if (c.edited) deleteRow(1);
        c.change();
        settle();
        EXPECT_EQ(f.dialogs->messages.size(), c.told.isEmpty() ? 0 : 1);
        if (!c.told.isEmpty() && !f.dialogs->messages.isEmpty())
            EXPECT_TRUE(f.dialogs->messages[0].startsWith(c.told))
                << f.dialogs->messages[0].toStdString();
        EXPECT_EQ(editor->efName(0)->text(), c.shown);
        if (!c.saved.isEmpty()) {
            EXPECT_EQ(codeRows(), c.saved);
            QTest::mouseClick(editor->bevel(Ctl::beSaveMem, 0), Qt::LeftButton);
            EXPECT_EQ(holding("AB"), 1);
            const ProgramPtr ab = programNamed("AB");
            ASSERT_TRUE(ab);
            EXPECT_EQ(ab->Listing, c.saved);
        } else if (c.shown == QString("AB")) {
            // Not edited: the page shows the program memory holds now.
            EXPECT_EQ(editor->session().P(), programNamed("AB"));
            EXPECT_EQ(codeRows(), QStringList({"LBL\"AB\"", "1", "+"}));
        }
        f.dialogs->answers = {Discard, Discard, Discard};
        editor->BuClose_Action();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(editor);
        m().calc.Stack[VarsCalculator::X] = Cell::number(0);
    }
}

// A program file loaded twice is there twice, by Programs > Load Program File
// as by the editor's Load From File: the second load names the label the
// memory held already and the program that holds it.
TEST_F(EditorFollowsMemoryTest, AProgramFileLoadedTwiceNamesTheLabelMemoryHoldsAlready) {
    const QString file = dir.filePath("ab.pzt");
    addProgram(m(), 0, {"LBL\"AB\"", "1", "+"})->Name = "AB";
    m().calc.currPrg = 0;
    f.dialogs->files = {file};
    app->MPrgSave_Action();
    ASSERT_TRUE(QFile::exists(file));
    const QString named =
        "The program \"AB\" holds a global label that memory holds already:\n"
        "\"AB\", in the program \"AB\" of Program Memory";
    const struct {
        const char* path;
        std::function<void()> load;
    } paths[] = {
        {"Load Program File",
         [&] {
             f.dialogs->files = {file};
             app->MPrgLoad_Action();
         }},
        {"the editor's Load From File",
         [&] {
             openEditorOn(0, 0);
             f.dialogs->files = {file};
             QTest::mouseClick(editor->bevel(Ctl::beLoad, 0), Qt::LeftButton);
         }},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.path);
        m().calc.userMemory().Prg.resize(1);
        f.dialogs->messages.clear();
        p.load();
        EXPECT_EQ(m().calc.userMemory().Prg.size(), 2u);
        EXPECT_EQ(holding("AB"), 2);
        EXPECT_EQ(f.dialogs->messages, QStringList({named}));
        if (editor) {
            editor->BuClose_Action();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

}  // namespace
