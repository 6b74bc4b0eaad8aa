// One current overlay: the keys use it, Select Overlay ticks it, and the
// overlay commands and their menu states act on it, whatever path made it
// current. A module's overlay is its own.
#include "core/CurrentOverlay.h"
#include "controls/CustomBevel.h"
#include "controls/SdEditField.h"
#include "core/BinaryCodec.h"
#include "core/MemFile.h"
#include "core/Preferences.h"
#include "core/RecordIO.h"
#include "editor/EditorTabPanel.h"
#include "editor/WEditors.h"
#include "editor/model/EditorControls.h"
#include "shell/StartedApp.h"
#include "support/ConfigHomeGuard.h"
#include "support/FileSamples.h"
#include "support/KeyPress.h"
#include "support/TestMachine.h"

#include <QFile>
#include <QTableView>
#include <QTest>

namespace {

const QString kDriveFiles = QStringLiteral(QXZTK_TEST_DATA "/drive/files/");

struct CurrentOverlayTest : StartedApp {
    ConfigHomeGuard home;
    QTemporaryDir dir;
    FakeServices again;
    FakeServices* services = &f;

    // A copy of a sample file of the drive scripts, where a save may write.
    QString sample(const QString& name) {
        const QString path = dir.filePath(name);
        if (!QFile::exists(path)) {
            EXPECT_TRUE(QFile::copy(kDriveFiles + name, path));
        }
        return path;
    }
    void chooseFile(MenuId command, const QString& path) {
        services->dialogs->files = {path};
        choose(command);
    }
    QMenu* selectOverlay() {
        services->clock->advance(0);  // the change notice of what went before
        QMenu* menu = bar().menu(MenuId::MOvlSelect);
        emit menu->aboutToShow();
        return menu;
    }
    // Chooses the Select Overlay entry of that caption.
    void select(const QString& caption) {
        for (QAction* a : selectOverlay()->actions())
            if (a->text().trimmed() == caption) return a->trigger();
        ADD_FAILURE() << "no overlay " << caption.toStdString();
    }
    // What Select Overlay ticks.
    QStringList ticked() {
        QStringList list;
        for (const QAction* a : selectOverlay()->actions())
            if (a->isChecked()) list << a->text().trimmed();
        return list;
    }
    // The name in the overlay file Save Overlay File writes.
    QString saved() {
        const QString path = dir.filePath(QStringLiteral("saved.ozt"));
        QFile::remove(path);
        services->dialogs->files = {path};
        choose(MenuId::MOvlSave);
        // A loaded overlay is written back to its own file.
        const General::OverlayAt at = General::CurrentOverlay(m());
        QFile file(at ? at.overlay->FilePath : path);
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("(nothing written)");
        BinaryCodec in(&file);
        OverlayClass read;
        return RecordIO::readOverlay(in, read).isEmpty() ? read.Name : QStringLiteral("(damaged)");
    }
    // The application started again on the preferences this one saves.
    void restart() {
        ASSERT_TRUE(General::PrefSave(m(), app->settings()));
        Persistence p = files();
        p.prefLoad = [](Machine& m, WorkbenchSettings& w) { General::PrefLoad(m, w); };
        app.reset();
        app = std::make_unique<App>(resources, again.take(), p);
        app->exitApplication = [this](int code) { exitCode = code; };
        services = &again;
        app->Event_Open();
    }
    // A module file of two programs and two overlays ("Survey keys",
    // "Spare"), named PLUG.
    QString moduleFile() {
        const QString path = dir.filePath(QStringLiteral("plug.azt"));
        TestMachine writer;
        writer.dialogs->files = {path};
        EXPECT_EQ(FileSamples::module(QStringLiteral("PLUG"))->ModuleFile(*writer, true, false),
                  FileResult::Done);
        return path;
    }
    // A memory file whose user memory holds the user's overlay and others.
    QString memoryFile(const QStringList& overlays) {
        TestMachine writer;
        for (const QString& name : overlays) {
            auto o = std::make_shared<OverlayClass>();
            o->Name = name;
            writer->calc.userMemory().Ovl.push_back(o);
        }
        const QString path = dir.filePath(QStringLiteral("memory%1.mzt").arg(overlays.size()));
        EXPECT_TRUE(General::SaveMemFile(*writer, path, false, true));
        return path;
    }
};

// Every path to the current overlay ends with the keys, the tick, the
// commands and their menu states on one and the same overlay.
TEST_F(CurrentOverlayTest, EveryPathLeavesTheKeysTheTickAndTheCommandsOnOneOverlay) {
    using Fixture = CurrentOverlayTest;
    const struct {
        const char* name;
        std::function<void(Fixture&)> path;
        int module, index;
        const char* tick;
        const char* file;  // the overlay's name as Save writes it
    } paths[] = {
        {"the start", [](Fixture&) {}, 0, 0, "USER Assign", "Current USER Assignment"},
        {"an overlay loaded: inactive until chosen",
         [](Fixture& t) { t.chooseFile(MenuId::MOvlLoad, t.sample("trig.ozt")); }, 0, 0,
         "USER Assign", "Current USER Assignment"},
        {"the loaded overlay chosen",
         [](Fixture& t) {
             t.chooseFile(MenuId::MOvlLoad, t.sample("trig.ozt"));
             t.select("Trig");
         },
         0, 1, "Trig", "Trig"},
        {"a module plugged",
         [](Fixture& t) {
             t.chooseFile(MenuId::MOvlLoad, t.sample("trig.ozt"));
             t.select("Trig");
             t.chooseFile(MenuId::MModLoad, t.sample("squares.azt"));
         },
         0, 1, "Trig", "Trig"},
        {"the module's overlay chosen",
         [](Fixture& t) {
             t.chooseFile(MenuId::MModLoad, t.sample("squares.azt"));
             t.select("Squares keys");
         },
         1, 0, "Squares keys", "Squares keys"},
        {"that module unplugged",
         [](Fixture& t) {
             t.chooseFile(MenuId::MModLoad, t.sample("squares.azt"));
             t.select("Squares keys");
             t.choose(MenuId::MModDelSel);
         },
         0, 0, "USER Assign", "Current USER Assignment"},
        {"another module unplugged",
         [](Fixture& t) {
             t.chooseFile(MenuId::MModLoad, t.sample("squares.azt"));
             t.select("Squares keys");
             QFile::copy(t.sample("squares.azt"), t.dir.filePath("copy.azt"));
             t.chooseFile(MenuId::MModLoad, t.dir.filePath("copy.azt"));
             t.choose(MenuId::MModDelSel);  // the copy, current
         },
         1, 0, "Squares keys", "Squares keys"},
        {"a memory loaded: its overlay at the same place",
         [](Fixture& t) {
             t.chooseFile(MenuId::MOvlLoad, t.sample("trig.ozt"));
             t.select("Trig");
             t.chooseFile(MenuId::MFileLoadMem, t.memoryFile({"Saved"}));
         },
         0, 1, "Saved", "Saved"},
        {"a memory of fewer overlays loaded",
         [](Fixture& t) {
             t.chooseFile(MenuId::MOvlLoad, t.sample("trig.ozt"));
             t.select("Trig");
             t.chooseFile(MenuId::MFileLoadMem, t.memoryFile({}));
         },
         0, 0, "USER Assign", "Current USER Assignment"},
        {"a restart, the pointer in another module",
         [](Fixture& t) {
             t.chooseFile(MenuId::MModLoad, t.sample("squares.azt"));
             t.chooseFile(MenuId::MOvlLoad, t.sample("trig.ozt"));
             t.select("Squares keys");
             t.choose(MenuId::MModules, 0);  // the pointer back in user memory
             t.restart();
         },
         1, 0, "Squares keys", "Squares keys"},
        {"a restart on a loaded overlay",
         [](Fixture& t) {
             t.chooseFile(MenuId::MOvlLoad, t.sample("trig.ozt"));
             t.select("Trig");
             t.restart();
         },
         0, 1, "Trig", "Trig"},
    };
    for (const auto& p : paths) {
        SCOPED_TRACE(p.name);
        services = &f;
        if (p.path) {
            FakeServices fresh;
            f = std::move(fresh);
            again = FakeServices();
            start(f);
        }
        p.path(*this);
        const auto& modules = m().calc.CModules;
        ASSERT_LT(p.module, int(modules.size()));
        ASSERT_LT(p.index, int(modules[size_t(p.module)]->Ovl.size()));
        // The keys use the overlay's own array.
        EXPECT_EQ(m().sim.USERASN, modules[size_t(p.module)]->Ovl[size_t(p.index)]->ASN);
        EXPECT_EQ(ticked(), QStringList{QString::fromLatin1(p.tick)});
        const bool user = p.module == 0;
        EXPECT_TRUE(item(MenuId::MOvlSave)->isEnabled());
        EXPECT_EQ(item(MenuId::MOvlDelSel)->isEnabled(), user);
        EXPECT_EQ(item(MenuId::MOvlClearAll)->isEnabled(), user);
        EXPECT_EQ(saved(), QString::fromLatin1(p.file));
    }
}

// Loaded, an overlay is not the current one: Remove Current Overlay and
// Save Overlay File act on the ticked overlay, then on the loaded one once
// it is chosen; removed, its place goes to the next.
TEST_F(CurrentOverlayTest, LoadOverlayThenRemoveAndSaveActOnTheTickedOverlay) {
    chooseFile(MenuId::MOvlLoad, sample("trig.ozt"));
    ASSERT_EQ(m().calc.userMemory().Ovl.size(), 2u);
    EXPECT_EQ(ticked(), QStringList{"USER Assign"});
    const int beeps = f.beep->count;
    choose(MenuId::MOvlDelSel);  // the user's own: never removed
    EXPECT_EQ(f.beep->count, beeps + 1);
    EXPECT_EQ(m().calc.userMemory().Ovl.size(), 2u);
    EXPECT_EQ(saved(), "Current USER Assignment");

    select("Trig");
    EXPECT_EQ(ticked(), QStringList{"Trig"});
    EXPECT_EQ(saved(), "Trig");
    choose(MenuId::MOvlDelSel);
    ASSERT_EQ(m().calc.userMemory().Ovl.size(), 1u);
    EXPECT_EQ(ticked(), QStringList{"USER Assign"});
    EXPECT_EQ(m().sim.USERASN, m().calc.userMemory().Ovl[0]->ASN);
}

// The user's own overlay put into a module on the Application Modules page
// is the module's copy: an ASN with either chosen changes that one only, a
// changed module is asked about at the unplug, and the user's keys stay.
TEST_F(CurrentOverlayTest, AModulesOverlayIsAssignedApartFromTheUsersAndItsUnplugAsks) {
    using Ctl = EditorControls::Id;
    WEditors* editor = app->showEditor(2);
    ASSERT_NE(editor, nullptr);
    for (QAction* a : editor->bevel(Ctl::beModOvlAdd)->menu()->actions())
        if (a->text() == "(M0,O0)=>Current USER Assignment") a->trigger();
    f.dialogs->files = {dir.filePath("mine.azt")};
    editor->beSave_Action(2);
    ASSERT_EQ(m().calc.CModules.size(), 2u);
    ModuleClass& module = *m().calc.CModules[1];
    ASSERT_EQ(module.Ovl.size(), 1u);
    editor->BuClose_Action();
    EXPECT_EQ(ticked(), QStringList{"USER Assign"});

    // SHIFT XEQ (ASN), ALPHA "SIN" ALPHA, then the key: Σ+.
    const auto asnSinToSigma = [this] {
        press(m(), {Key::Shift, Key::Xeq, Key::Alpha, 53, 24, 41, Key::Alpha, 11});
    };
    const QString sin = QStringLiteral("SIN") + QChar(0) + "SIN" + QChar(0) + QChar(0);
    select(module.Ovl[0]->Name);
    EXPECT_EQ(ticked(), QStringList{module.Ovl[0]->Name});
    asnSinToSigma();
    EXPECT_EQ(module.Ovl[0]->ASN->value(0), sin);
    EXPECT_EQ(m().calc.userMemory().Ovl[0]->ASN->value(0), "");
    EXPECT_TRUE(module.NeedSave);

    // Cancel keeps the module; Discard unplugs it, and the keys go back to
    // the user's own overlay. The editor left the pointer in user memory:
    // the module is chosen in Select Module, then the menu opens.
    choose(MenuId::MModules, 1);
    app->EnableMenuItems();
    f.dialogs->answers = {2};
    choose(MenuId::MModDelSel);
    ASSERT_EQ(f.dialogs->questions.size(), 1);
    EXPECT_EQ(f.dialogs->questions[0],
              "Save changes to Application Module:\n" + module.Name + " ?");
    ASSERT_EQ(m().calc.CModules.size(), 2u);
    f.dialogs->answers = {1};
    choose(MenuId::MModDelSel);
    EXPECT_EQ(m().calc.CModules.size(), 1u);
    EXPECT_EQ(m().sim.USERASN, m().calc.userMemory().Ovl[0]->ASN);
    EXPECT_EQ(ticked(), QStringList{"USER Assign"});
    EXPECT_EQ(m().sim.USERASN->value(0), "");
}

// An ASN into a module's overlay marks the module before the editor takes it
// up: a Discard on the module page puts back what the page changed, not the
// mark, so the close of the editor and the unplug still ask about it.
TEST_F(CurrentOverlayTest, AnAssignmentIntoAModulesOverlayOutlivesTheEditorsDiscard) {
    chooseFile(MenuId::MModLoad, sample("squares.azt"));
    select("Squares keys");
    ASSERT_EQ(m().calc.CModules.size(), 2u);
    ModuleClass& module = *m().calc.CModules[1];
    const QString name = module.Name;
    const QStringList before = *module.Ovl[0]->ASN;
    // SHIFT XEQ (ASN), ALPHA "SIN" ALPHA, then the key: 1/x.
    press(m(), {Key::Shift, Key::Xeq, Key::Alpha, 53, 24, 41, Key::Alpha, 12});
    const QStringList assigned = *module.Ovl[0]->ASN;
    ASSERT_NE(assigned, before);
    ASSERT_TRUE(module.NeedSave);

    m().calc.currMod = 1;
    WEditors* editor = app->showEditor(2);
    ASSERT_NE(editor, nullptr);
    editor->efName(2)->setFocus();
    editor->efName(2)->selectAll();
    QTest::keyClicks(editor->efName(2), "Renamed");
    f.dialogs->answers = {1};  // Discard
    editor->TabPanel1()->setCurrentIndex(0);
    EXPECT_EQ(f.dialogs->questions, QStringList{"Save changes to Module\nRenamed ?"});
    EXPECT_EQ(module.Name, name);
    EXPECT_TRUE(module.NeedSave);

    // The close asks about it once: Discard there keeps it for the unplug.
    f.dialogs->questions.clear();
    f.dialogs->answers = {1};
    editor->BuClose_Action();
    EXPECT_EQ(f.dialogs->questions, QStringList{"Save changes to Module\n" + name + " ?"});
    EXPECT_TRUE(module.NeedSave);

    f.dialogs->questions.clear();
    f.dialogs->answers = {2};  // Cancel
    choose(MenuId::MModDelSel);
    EXPECT_EQ(f.dialogs->questions,
              QStringList{"Save changes to Application Module:\n" + name + " ?"});
    ASSERT_EQ(m().calc.CModules.size(), 2u);
    EXPECT_EQ(*m().sim.USERASN, assigned);
    EXPECT_EQ(ticked(), QStringList{"Squares keys"});
}

// Clear Programs, Clear Overlays and Remove of the current overlay on the
// module page: the plugged module is marked, leaving the page asks, and
// Discard brings its lists back as they were, its mark as it was, and the
// overlay that was current current again.
TEST_F(CurrentOverlayTest, AModulePageEditLeftAndDiscardedLeavesTheModuleAsItWas) {
    const QString file = moduleFile();
    const struct {
        const char* name;
        void (WEditors::*button)();
        int selectedOverlay;  // the row chosen in the overlays list first
    } edits[] = {
        {"Clear Programs", &WEditors::beModClrPrgs_Action, -1},
        {"Clear Overlays", &WEditors::beModClrOvls_Action, -1},
        {"Remove the current overlay", &WEditors::beModOvlDel_Action, 0},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        FakeServices fresh;
        f = std::move(fresh);
        start(f);
        chooseFile(MenuId::MModLoad, file);
        select("Survey keys");
        ASSERT_EQ(m().calc.CModules.size(), 2u);
        const ModulePtr module = m().calc.CModules[1];
        const std::vector<ProgramPtr> programs = module->Prg;
        const std::vector<OverlayPtr> overlays = module->Ovl;
        ASSERT_FALSE(module->NeedSave);

        m().calc.currMod = 1;
        WEditors* editor = app->showEditor(2);
        ASSERT_NE(editor, nullptr);
        if (e.selectedOverlay >= 0) editor->lbModOvl()->selectRow(e.selectedOverlay);
        (editor->*e.button)();
        EXPECT_TRUE(module->NeedSave);
        EXPECT_TRUE(module->Prg != programs || module->Ovl != overlays);

        f.dialogs->answers = {1};  // Discard
        editor->TabPanel1()->setCurrentIndex(0);
        EXPECT_EQ(f.dialogs->questions, QStringList{"Save changes to Module\nPLUG ?"});
        EXPECT_EQ(module->Prg, programs);
        EXPECT_EQ(module->Ovl, overlays);
        EXPECT_FALSE(module->NeedSave);
        EXPECT_EQ(m().sim.USERASN, overlays[0]->ASN);
        EXPECT_EQ(ticked(), QStringList{"Survey keys"});
    }
}

}  // namespace
