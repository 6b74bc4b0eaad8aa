#include "shell/App.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/KeyEquivalences.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "engine/Display.h"
#include "engine/Errors.h"
#include "engine/Keys.h"
#include "face/CalculatorFace.h"
#include "face/FaceCanvas.h"
#include "face/FaceResources.h"
#include "face/Teclas.h"
#include "memview/model/MemoryEditing.h"
#include "shell/Application.h"
#include "shell/MBMain.h"
#include "shell/media/MediaEntry.h"
#include "support/AccessibleEvents.h"
#include "support/FakeServices.h"
#include "support/QtPrint.h"
#include "windows/host/HostManager.h"

#include <QAccessible>
#include <QFile>
#include <QLibrary>
#include <QTest>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

constexpr int X = VarsCalculator::X;

// The application on fake services, its files replaced by recorders.
struct AppTest : ::testing::Test {
    FaceResources resources;
    FakeServices f;
    QStringList calls;
    bool prefSaves = true;
    bool moduleSaves = true;
    std::function<void(Machine&, WorkbenchSettings&)> onPrefLoad = [](Machine&,
                                                                      WorkbenchSettings&) {};
    std::function<void(const Machine&)> onPrefSave = [](const Machine&) {};
    std::optional<int> exitCode;
    std::unique_ptr<App> app;

    Persistence recorders() {
        Persistence p;
        p.prefLoad = [this](Machine& m, WorkbenchSettings& w) {
            calls << QStringLiteral("prefLoad");
            onPrefLoad(m, w);
        };
        p.prefSave = [this](Machine& m, const WorkbenchSettings&) {
            calls << QStringLiteral("prefSave");
            onPrefSave(m);
            return prefSaves;
        };
        p.saveModule = [this](Machine&, ModuleClass& module) {
            calls << QStringLiteral("save ") + module.Name;
            if (moduleSaves) module.NeedSave = false;
            return moduleSaves;
        };
        p.tapeLoad = [this](Machine&) {
            calls << QStringLiteral("tapeLoad");
            return true;
        };
        p.tapeSave = [this](Machine&) {
            calls << QStringLiteral("tapeSave");
            return true;
        };
        return p;
    }

    void start() {
        app = std::make_unique<App>(resources, f.take(), recorders());
        app->exitApplication = [this](int code) {
            calls << QStringLiteral("exit");
            exitCode = code;
        };
        app->Event_Open();
    }
    Machine& m() { return app->machine(); }
    void plug(const QString& name, bool changed) {
        auto module = std::make_shared<ModuleClass>();
        module->Name = name;
        module->NeedSave = changed;
        m().calc.CModules.push_back(module);
    }
    // Runs the quit sequence from a close request.
    void quitByCloseBox() {
        app->hosts().WApp()->close();
        f.clock->advance(10);
    }
};

QString question(const QString& module) {
    return QStringLiteral("Save changes to Application Module:\n") + module + QStringLiteral(" ?");
}

}  // namespace

TEST_F(AppTest, StartUpRunsInItsOrder) {
    onPrefLoad = [this](Machine& m, WorkbenchSettings& w) {
        // Cold-started, with the quit timer and the built-in equivalences.
        EXPECT_EQ(m.calc.Stack[X], Cell::zero());
        EXPECT_NE(app->TQuit(), nullptr);
        EXPECT_EQ(m.sim.KeyEquiv[33], General::DefaultKeyEquiv(33));
        EXPECT_EQ(app->hosts().WApp(), nullptr);
        // What the preferences hold.
        m.calc.Stack[X] = Cell::number(12.5);
        m.sim.Scale = 40;
        w.WCoord[0] = 200;
        w.WCoord[1] = 120;
    };
    start();
    EXPECT_EQ(calls, QStringList({"prefLoad", "tapeLoad"}));
    HostWindow* host = app->hosts().WApp();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->kind(), HostWindow::Kind::Main);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(host->geometry().topLeft(), QPoint(200, 120));
    // A scale below 50 is raised to 50 and kept.
    EXPECT_EQ(m().sim.Scale, 50);
    EXPECT_EQ(app->hosts().Calc()->size(), QSize(205, 375));
    // The normal window holds the menu bar above the face.
    ASSERT_NE(host->menuBar(), nullptr);
    EXPECT_EQ(host->size(), QSize(205, 375 + host->faceTop()));
    EXPECT_EQ(m().view(), app->hosts().Calc());
    EXPECT_FALSE(app->TQuit()->isActive());
    EXPECT_TRUE(app->hosts().Calc()->cDsp()->isVisible());
}

// What the first frame does not show is made once it is on screen: the menus'
// items, the keys' pressed pictures and the paper tape's panel. Asked for
// before, each is there at once: an item with its state, a pressed key's
// picture.
TEST_F(AppTest, WhatTheFirstFrameDoesNotShowComesAfterIt) {
    f.clipboard->contents = QStringLiteral("5");
    start();
    MBMain& bar = app->menuBar();
    CalculatorFace* face = app->hosts().Calc();
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(bar.built());
    // The window takes the focus before its first frame: the items' states
    // wait for the items.
    app->EnableMenuItems();
    EXPECT_FALSE(bar.built());
    EXPECT_EQ(face->findChild<QWidget*>(QStringLiteral("cPaperTape")), nullptr);
    EXPECT_TRUE(face->Bu(0)->ImageDown().isNull());
    EXPECT_FALSE(face->Bu(0)->ImageUP().isNull());

    const int key = 12;
    Calculator::ButDown(m(), key);
    EXPECT_TRUE(face->Bu(key)->isDown());
    EXPECT_FALSE(face->Bu(key)->ImageDown().isNull());
    Calculator::ButUp(m(), key);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(app->hosts().WApp()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar.built(); }));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return face->findChild<QWidget*>(QStringLiteral("cPaperTape")) != nullptr; }));
    for (int i = 0; i < KeyTable::kAssignable; ++i)
        EXPECT_FALSE(face->Bu(i)->ImageDown().isNull()) << i;
    // The items' states were set with them: Paste follows the calculator's
    // clipboard, which holds a text.
    EXPECT_TRUE(bar.item(MenuId::MEditPaste)->isEnabled());
}

TEST(AppMenus, AnItemAskedForBeforeTheFirstFrameComesWithItsState) {
    FaceResources resources;
    FakeServices f;
    App app(resources, f.take(), Persistence{});
    app.exitApplication = [](int) {};
    app.Event_Open();
    ASSERT_FALSE(app.menuBar().built());
    // The normal window's own View item: checked, and not to be chosen again.
    QAction* normal = app.menuBar().item(MenuId::MViewDefault);
    ASSERT_NE(normal, nullptr);
    EXPECT_FALSE(normal->isEnabled());
    EXPECT_TRUE(normal->isChecked());
}

TEST_F(AppTest, QuitAsksOnlyAboutChangedModulesThenSavesAndEnds) {
    start();
    plug(QStringLiteral("Alpha"), true);
    plug(QStringLiteral("Beta"), false);
    plug(QStringLiteral("Gamma"), true);
    f.dialogs->answers = {1, 0};  // Discard Alpha, Save Gamma
    quitByCloseBox();
    EXPECT_EQ(f.dialogs->questions, QStringList({question("Alpha"), question("Gamma")}));
    // A question whose answer may lose work shows the caution icon.
    EXPECT_EQ(f.dialogs->icons, QList<Dialogs::Icon>(2, Dialogs::Icon::Caution));
    EXPECT_EQ(calls,
              QStringList({"prefLoad", "tapeLoad", "save Gamma", "prefSave", "tapeSave", "exit"}));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(app->quitting());
    EXPECT_FALSE(app->hosts().WApp()->isVisible());
}

TEST_F(AppTest, TwoCloseRequestsBeforeTheQuitRunsRunOneQuit) {
    start();
    plug(QStringLiteral("Alpha"), true);
    f.dialogs->answers = {2};  // Cancel: the application goes on
    app->hosts().WApp()->close();
    app->hosts().WApp()->close();
    f.clock->advance(10);
    EXPECT_EQ(f.dialogs->questions, QStringList({question("Alpha")}));
    EXPECT_FALSE(exitCode.has_value());
}

TEST_F(AppTest, CancelOrAFailedModuleSaveStopsTheQuit) {
    const struct {
        const char* name;
        std::deque<int> answers;
        bool moduleSaves;
        QStringList after;  // calls after start-up
        int questions;
    } cases[] = {
        {"cancel at the second question", {0, 2}, true, {"save One"}, 2},
        {"a save that fails", {0}, false, {"save One"}, 1},
        {"a dismissed question", {}, true, {}, 1},
    };
    for (const auto& c : cases) {
        calls.clear();
        f = FakeServices();
        exitCode.reset();
        moduleSaves = c.moduleSaves;
        start();
        plug(QStringLiteral("One"), true);
        plug(QStringLiteral("Two"), true);
        f.dialogs->answers = c.answers;
        calls.clear();
        quitByCloseBox();
        EXPECT_EQ(calls, c.after) << c.name;
        EXPECT_EQ(f.dialogs->questions.size(), c.questions) << c.name;
        EXPECT_FALSE(exitCode.has_value()) << c.name;
        EXPECT_FALSE(app->quitting()) << c.name;
        EXPECT_TRUE(app->hosts().WApp()->isVisible()) << c.name;
        EXPECT_TRUE(m().calc.CModules[2]->NeedSave) << c.name;
        app.reset();
    }
}

TEST_F(AppTest, PreferencesThatCannotBeSavedAskWhetherToGoOn) {
    prefSaves = false;
    start();
    f.dialogs->answers = {1};  // Cancel
    calls.clear();
    quitByCloseBox();
    // The tape is saved before the question, which says what is lost first.
    EXPECT_EQ(calls, QStringList({"prefSave", "tapeSave"}));
    ASSERT_EQ(f.dialogs->questions.size(), 1);
    EXPECT_TRUE(f.dialogs->questions[0].startsWith("The continuous memory could not be saved."))
        << f.dialogs->questions[0].toStdString();
    EXPECT_TRUE(f.dialogs->questions[0].endsWith("\n\nContinue closing the application ?"));
    EXPECT_EQ(f.dialogs->icons, QList<Dialogs::Icon>({Dialogs::Icon::Caution}));
    EXPECT_FALSE(exitCode.has_value());

    f.dialogs->answers = {0};  // Exit
    quitByCloseBox();
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(f.dialogs->questions.size(), 2);
}

TEST_F(AppTest, FileQuitSwitchesOffAndQuitsAfterTheCommand) {
    start();
    m().setFlag(Flags::Speech, true);
    EXPECT_TRUE(app->MFileQuit_Action());
    EXPECT_TRUE(m().sim.bOFF);
    EXPECT_FALSE(app->hosts().Calc()->cDsp()->isVisibleTo(app->hosts().Calc()));
    EXPECT_EQ(f.speech->said.back(), std::make_pair(QStringLiteral("Closing Calculator"), false));
    EXPECT_FALSE(exitCode.has_value());  // not inside the command
    f.clock->advance(10);
    EXPECT_EQ(exitCode, 0);
}

// The first Copy after a start takes the X the display shows, not what the
// cold start left behind in the display register.
TEST_F(AppTest, CopyRightAfterAStartTakesTheXShown) {
    onPrefLoad = [](Machine& m, WorkbenchSettings&) { m.calc.Stack[X] = Cell::number(5); };
    start();
    app->menuBar().item(MenuId::MEditCopy)->trigger();
    EXPECT_EQ(f.clipboard->contents, "+5.000000000E+00");
}

// PRGM mode, 3 4, then the window closed or File > Quit: the line being
// keyed is in the memory the quit saves.
TEST_F(AppTest, TheQuitSavesTheLineBeingKeyed) {
    QStringList saved;
    onPrefSave = [&saved](const Machine& m) {
        const auto& programs = m.calc.userMemory().Prg;
        saved = programs.empty() ? QStringList() : programs[0]->Listing;
    };
    for (bool closeBox : {true, false}) {
        SCOPED_TRACE(closeBox ? "close box" : "File > Quit");
        f = FakeServices();
        exitCode.reset();
        start();
        for (int code : {3, 74, 62}) {  // PRGM, 3, 4
            Calculator::ButDown(m(), KeyTable::indexOfCode(code));
            Calculator::ButUp(m(), KeyTable::indexOfCode(code));
        }
        if (closeBox)
            app->hosts().WApp()->close();
        else
            app->menuBar().item(MenuId::MFileQuit)->trigger();
        f.clock->advance(10);
        EXPECT_EQ(saved, QStringList{"34"});
        EXPECT_EQ(exitCode, 0);
        app.reset();
    }
}

// 7249 EEX 99, then whatever ends the entry: every way goes through the range
// test of ENTER. With flag 24 clear the number is refused (X 0, OUT OF RANGE
// while the calculator is on) and whatever ended it does nothing more: the
// power stays on, no register, ALPHA or clipboard takes it, the memory saved
// holds X = 0. With flag 24 set it enters as 9.999999999E99.
TEST_F(AppTest, EveryWayAKeyedNumberEndsGoesThroughTheRangeTest) {
    using Action = std::function<void(AppTest&)>;
    const auto key = [](int code) {
        return [code](AppTest& t) {
            Calculator::ButDown(t.m(), KeyTable::indexOfCode(code));
            Calculator::ButUp(t.m(), KeyTable::indexOfCode(code));
        };
    };
    const auto menu = [](MenuId id) {
        return [id](AppTest& t) { t.app->menuBar().item(id)->trigger(); };
    };
    const auto viewer = [](EditMode mode) {
        return [mode](AppTest& t) { MemoryEditing::registerClicked(t.m(), mode, 5); };
    };
    const struct {
        const char* name;
        Action end;
        bool quits;
        double clamped;  // X with flag 24 set, once the entry has closed
    } rows[] = {
        {"ENTER", key(41), false, 9.999999999e99},
        {"ALPHA", key(4), false, 9.999999999e99},
        {"PRGM", key(3), false, 9.999999999e99},
        {"ON", key(1), true, 9.999999999e99},
        {"Edit > Copy", menu(MenuId::MEditCopy), false, 9.999999999e99},
        {"Edit > Cut", menu(MenuId::MEditCut), false, 0},
        {"Edit > Paste", menu(MenuId::MEditPaste), false, 5},
        {"File > Quit", menu(MenuId::MFileQuit), true, 9.999999999e99},
        {"the close box", [](AppTest& t) { t.quitByCloseBox(); }, true, 9.999999999e99},
        {"an end from outside", [](AppTest& t) { t.app->endUnattended(QStringLiteral("SIGTERM")); },
         true, 9.999999999e99},
        {"the viewer's Store", viewer(EditMode::Store), false, 9.999999999e99},
        {"the viewer's Swap", viewer(EditMode::Swap), false, 3},
        {"the viewer's Recall", viewer(EditMode::Recall), false, 3},
        {"the viewer's ALPHA Store",
         [](AppTest& t) { MemoryEditing::alphaReleased(t.m(), EditMode::Store); }, false,
         9.999999999e99},
    };
    // No cell of the machine holds a number beyond the range.
    const auto inRange = [](const Machine& machine) {
        QStringList cells(machine.calc.Stack.begin(), machine.calc.Stack.end());
        cells << machine.calc.MREG;
        return std::all_of(cells.begin(), cells.end(), [](const QString& cell) {
            return !Cell::isNumber(cell) || Cell::decimal(cell).range() != Decimal::Range::Above;
        });
    };
    for (const bool flag24 : {false, true}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (flag24 ? ", flag 24 set" : ", flag 24 clear"));
            std::optional<QString> savedX;
            bool savedInRange = false;
            onPrefSave = [&](const Machine& machine) {
                savedX = machine.calc.Stack[X];
                savedInRange = inRange(machine);
            };
            f = FakeServices();
            exitCode.reset();
            start();
            m().sim.bOnMode = true;
            m().setFlag(Flags::RangeIgnore, flag24);
            m().calc.MREG[5] = Cell::number(3);
            m().calc.AlphaReg = QStringLiteral("KEEP");
            f.clipboard->contents = QStringLiteral("5");
            for (int code : {52, 73, 62, 54, 43, 54, 54})  // 7249 EEX 99
                key(code)(*this);
            row.end(*this);
            f.clock->advance(10);

            if (flag24) {
                EXPECT_EQ(exitCode.has_value(), row.quits);
                if (row.quits) {
                    EXPECT_TRUE(savedInRange);
                    EXPECT_EQ(Cell::value(savedX.value_or(QString())), row.clamped);
                } else {
                    // Copy leaves the entry open: the next key or command ends it.
                    General::ResetCalcState(m());
                    EXPECT_TRUE(inRange(m()));
                    EXPECT_EQ(Cell::value(m().calc.Stack[X]), row.clamped);
                }
            } else {
                EXPECT_TRUE(inRange(m()));
                EXPECT_EQ(Cell::value(m().calc.Stack[X]), 0);
                EXPECT_EQ(m().calc.MREG[5], Cell::number(3));
                EXPECT_EQ(m().calc.AlphaReg, QStringLiteral("KEEP"));
                EXPECT_EQ(f.clipboard->contents, QStringLiteral("5"));
                EXPECT_FALSE(m().calc.bLift);
                // The saved memory, if any: X = 0.
                if (savedX) {
                    EXPECT_EQ(Cell::value(*savedX), 0);
                }
                // A way that quits once the entry is done with (File > Quit,
                // the close box, an end from outside) still quits; the ON key
                // does nothing more, as ENTER.
                const bool quits = row.quits && std::string_view(row.name) != "ON";
                EXPECT_EQ(exitCode.has_value(), quits);
                if (!quits) {
                    EXPECT_EQ(Calculator::DisplayText(m()), QStringLiteral("OUT OF RANGE"));
                }
                EXPECT_FALSE(m().sim.bOFF && std::string_view(row.name) == "ON");
            }
            app.reset();
        }
    }
}

TEST_F(AppTest, PowerWithTheOnKeyPreferenceQuits) {
    start();
    m().sim.bOnMode = true;
    Calculator::ButDown(m(), KeyTable::kPower);
    Calculator::ButUp(m(), KeyTable::kPower);
    EXPECT_FALSE(app->hosts().Calc()->cDsp()->isVisibleTo(app->hosts().Calc()));
    f.clock->advance(10);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(calls.mid(2), QStringList({"prefSave", "tapeSave", "exit"}));
}

// A quit the ON key started and the user cancelled leaves the calculator
// off: a screen reader hears so once the question has gone, from the display,
// which has no text; the close box's cancelled quit, the calculator on, says
// nothing.
TEST_F(AppTest, ACancelledQuitFromTheOnKeySaysTheCalculatorIsOff) {
    start();
    plug(QStringLiteral("Alpha"), true);
    m().sim.bOnMode = true;
    FaceCanvas* display = app->hosts().Calc()->cDsp();
    AccessibleEvents heard;
    f.dialogs->answers = {2};  // Cancel
    f.dialogs->whileOpen = [&] { heard.clear(); };
    Calculator::ButDown(m(), KeyTable::kPower);
    Calculator::ButUp(m(), KeyTable::kPower);
    f.clock->advance(10);
    ASSERT_EQ(f.dialogs->questions, QStringList({question("Alpha")}));
    EXPECT_FALSE(exitCode.has_value());
    EXPECT_TRUE(m().sim.bOFF);
    EXPECT_EQ(heard.about(display, QAccessible::NameChanged).size(), 1u);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(display);
    EXPECT_EQ(read->text(QAccessible::Name), "Calculator OFF");
    EXPECT_EQ(read->textInterface()->characterCount(), 0);

    Calculator::ButDown(m(), KeyTable::kPower);
    Calculator::ButUp(m(), KeyTable::kPower);
    ASSERT_FALSE(m().sim.bOFF);
    m().sim.bOnMode = false;
    f.dialogs->answers = {2};
    heard.clear();
    quitByCloseBox();
    EXPECT_TRUE(heard.about(display, QAccessible::NameChanged).empty());
}

// Outside any anonymous namespace, so that the call stack names it.
void throwFromAnEvent() {
    throw std::runtime_error("lost");
}

TEST(UnhandledException, ShowsTheLastIndexThenTheCallStack) {
    const struct {
        QStringList stack;
        QString first;
        QString second;
    } cases[] = {
        {{"main", "App::Event_Open", "General::Initialize"},
         "2",
         "main\nApp::Event_Open\nGeneral::Initialize"},
        {{}, "-1", ""},
    };
    for (const auto& c : cases) {
        ScriptedDialogs dialogs;
        Application::Event_UnhandledException(dialogs, c.stack);
        EXPECT_EQ(dialogs.messages, QStringList({c.first, c.second}));
    }
    // An exception escaping an event is caught with the call stack where it
    // was thrown: the function that threw comes first.
    QStringList caught;
    const bool handled = Application::guarded(
        []() -> bool {
            throwFromAnEvent();
            return true;
        },
        [&caught](const QStringList& s) { caught = s; });
    EXPECT_FALSE(handled);
    ASSERT_FALSE(caught.isEmpty());
    EXPECT_TRUE(caught[0].contains(QStringLiteral("throwFromAnEvent"))) << caught[0].toStdString();
    EXPECT_TRUE(Application::guarded([] { return true; }, [](const QStringList&) { FAIL(); }));
}

namespace {

bool mapped(const char* library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

}  // namespace

// The sounds and the speech (Qt Multimedia, Qt TextToSpeech and the audio
// services under them) are a module of their own, loaded at the first sound
// or spoken text: a start loads none of it.
TEST(AppStart, LoadsNeitherSoundsNorSpeech) {
    {
        FaceResources resources;
        App app(resources, App::platformServices(resources), Persistence{});
        app.exitApplication = [](int) {};
        app.Event_Open();
        ASSERT_NE(app.hosts().WApp(), nullptr);
        EXPECT_FALSE(mapped("libQt6Multimedia"));
        EXPECT_FALSE(mapped("libQt6TextToSpeech"));
        EXPECT_FALSE(mapped("libqxztk_media"));
    }
    // The module is there, with its two entries.
    QLibrary module(QStringLiteral(QXZTK_MEDIA_MODULE));
    EXPECT_NE(module.resolve("qxztkMediaSoundPlayer"), nullptr)
        << module.errorString().toStdString();
    EXPECT_NE(module.resolve("qxztkMediaSpeaker"), nullptr);
    EXPECT_TRUE(mapped("libQt6Multimedia"));
}

namespace {

// The distinct libraries mapped whose file names contain `part`.
QStringList librariesMapped(const char* part) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly)) return found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0 || !line.contains(part)) continue;
        const QString file = QString::fromLocal8Bit(line.mid(slash));
        if (!found.contains(file)) found << file;
    }
    return found;
}

}  // namespace

// Speech loads the synthesiser with the one voice it speaks in, never every
// voice installed (Qt's engine for it loads them all before the first word).
TEST(AppStart, SpeechLoadsOneVoice) {
    QLibrary module(QStringLiteral(QXZTK_MEDIA_MODULE));
    const auto make = reinterpret_cast<MediaSpeakerFn>(module.resolve("qxztkMediaSpeaker"));
    ASSERT_NE(make, nullptr) << module.errorString().toStdString();
    std::unique_ptr<Speaker> speaker(make());
    speaker->say(QStringLiteral("Sine"), true);
    speaker->say(QStringLiteral("Recall"), false);
    QCoreApplication::processEvents();
    const QStringList voices = librariesMapped("libflite_cmu_us_");
    EXPECT_EQ(voices.size(), 1) << voices.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(librariesMapped("libqtexttospeech").isEmpty());
}
