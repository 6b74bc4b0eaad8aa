#include "controls/ExpandLB.h"
#include "controls/SdEditArea.h"
#include "controls/SdEditField.h"
#include "core/BinaryCodec.h"
#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/ContinuousSave.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/MemFile.h"
#include "core/Preferences.h"
#include "core/RecordIO.h"
#include "editor/EditorTabPanel.h"
#include "editor/WEditors.h"
#include "engine/Display.h"
#include "engine/Keys.h"
#include "face/CalculatorFace.h"
#include "face/FaceResources.h"
#include "memview/WMemory.h"
#include "printer/cTape.h"
#include "printer/model/TapeFile.h"
#include "shell/App.h"
#include "shell/Application.h"
#include "shell/ChildApp.h"
#include "shell/MBMain.h"
#include "shell/WPref.h"
#include "support/ConfigHomeGuard.h"
#include "support/FakeServices.h"
#include "support/FileSamples.h"
#include "support/KeyPress.h"
#include "support/PermissionsBind.h"
#include "support/ProgramMemory.h"
#include "support/QtPrint.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestFiles.h"
#include "support/TestMachine.h"
#include "windows/host/HostManager.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <csignal>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

// A key click that fails once armed: an exception that no code of a key
// action catches. Outside any anonymous namespace, so that the call stack
// names it.
class ThrowingKeyClick : public SoundPlayer {
  public:
    void play(const QString& name) override {
        if (armed) throw std::runtime_error("no sound for " + name.toStdString());
    }
    bool armed = false;
};

namespace {

constexpr int X = VarsCalculator::X;

// One run of the application on its real files (in a temporary
// configuration folder), from the open event to the end of the event loop.
struct AppRun {
    FaceResources resources;
    FakeServices f;
    std::optional<int> exitCode;
    App app{resources, f.take()};

    // beforeOpen sets the run up before its start (its dialogs' answers).
    explicit AppRun(const std::function<void(AppRun&)>& beforeOpen = {}) {
        app.exitApplication = [this](int code) { exitCode = code; };
        if (beforeOpen) beforeOpen(*this);
        app.Event_Open();
    }
    Machine& m() { return app.machine(); }
    CalculatorFace& face() { return *app.hosts().Calc(); }
    // Typed on the computer keyboard, each key released before the next.
    void type(const QString& text) {
        for (QChar c : text) {
            QTest::keyClick(&face(), c.toLatin1());
            f.clock->advance(100);
        }
    }
    void keys(std::initializer_list<int> codes) {
        press(m(), codes);
        f.clock->advance(10);
    }
    // The close box, then the quit sequence on its timer.
    void quit() {
        app.hosts().WApp()->close();
        f.clock->advance(10);
    }
};

// The preferences file a quit writes after 7 STO 05.
QByteArray preferencesOfAQuitWithSevenInR05() {
    ConfigHomeGuard home;
    AppRun first;
    first.type(QStringLiteral("7"));
    first.keys({Key::Sto, Key::D0, Key::D5});
    first.quit();
    return TestFiles::read(General::PrefPath());
}

// The record in a program or module file.
template <typename Record>
Record recordIn(const QString& path, QString (*read)(BinaryCodec&, Record&)) {
    QFile file(path);
    Record record;
    if (!file.open(QIODevice::ReadOnly)) return record;
    BinaryCodec in(&file);
    EXPECT_EQ(read(in, record), QString()) << path.toStdString();
    return record;
}
ProgramClass programIn(const QString& path) {
    return recordIn(path, &RecordIO::readProgram);
}
ModuleClass moduleIn(const QString& path) {
    return recordIn(path, &RecordIO::readModule);
}

// The path the start's note gives after told, "" when it names none.
QString keptPath(const QStringList& messages, const QString& told) {
    for (const QString& message : messages)
        if (const qsizetype at = message.indexOf(told); at >= 0)
            return message.mid(at + told.size()).section('\n', 0, 0);
    return {};
}

// The sample module of that name written to path, as its Save writes it.
FileResult writeModule(const QString& name, const QString& path) {
    TestMachine writer;
    writer.dialogs->files = {path};
    return FileSamples::module(name)->ModuleFile(*writer, true, false);
}

}  // namespace

TEST(ContinuousMemory, TheMachineComesBackAsItWasLeft) {
    ConfigHomeGuard home;
    QStringList program;
    {
        AppRun first;
        first.type(QStringLiteral("12.5"));
        first.keys({Key::Sto, Key::D0, Key::D5});
        // PRGM, LBL "A", 2, ×, PRGM.
        first.keys({Key::Prgm, Key::Shift, Key::Sto, Key::Alpha, 11, Key::Alpha, Key::D2,
                    Key::Times, Key::Prgm});
        first.keys({Key::Shift, Key::D2, Key::D3});  // SCI 3
        ASSERT_FALSE(first.m().calc.userMemory().Prg.empty());
        program = first.m().calc.userMemory().Prg.back()->Listing;
        ASSERT_GE(program.size(), 3);
        first.m().tape.append(QStringLiteral("12.5"), QStringLiteral("***"));
        first.quit();
        ASSERT_EQ(first.exitCode, 0);
        EXPECT_TRUE(first.f.dialogs->questions.isEmpty());
        EXPECT_TRUE(QFileInfo::exists(General::PrefPath()));
    }
    AppRun second;
    Machine& m = second.m();
    EXPECT_EQ(Cell::value(m.calc.Stack[X]), 12.5);
    EXPECT_EQ(Cell::value(m.calc.MREG[5]), 12.5);
    ASSERT_FALSE(m.calc.userMemory().Prg.empty());
    EXPECT_EQ(m.calc.userMemory().Prg.back()->Listing, program);
    EXPECT_FALSE(m.flag(Flags::Fix));
    EXPECT_FALSE(m.flag(Flags::Eng));
    EXPECT_TRUE(Calculator::DisplayText(m).contains(QStringLiteral("1.250")));
    EXPECT_GE(m.tape.rowCount(), 1);
    EXPECT_TRUE(second.f.dialogs->messages.isEmpty());
}

// The preferences keep the keys' assignments but not whose they were: after
// a restart Select Overlay marks the overlay that holds them, not the loaded
// overlay the pointer was left on.
TEST(ContinuousMemory, TheOverlayTheKeysUseKeepsItsMarkAfterARestart) {
    ConfigHomeGuard home;
    QTemporaryDir dir;
    const QString module = dir.filePath("plug.azt");
    const QString overlay = dir.filePath("loaded.ozt");
    {
        TestMachine writer;
        writer.dialogs->files = {module, overlay};
        ModulePtr plug = FileSamples::module(QStringLiteral("PLUG"));
        (*plug->Ovl[0]->ASN)[5] = QStringLiteral("TAN") + QChar(0) + QStringLiteral("TAN");
        ASSERT_EQ(plug->ModuleFile(*writer, true, false), FileResult::Done);
        ASSERT_EQ(FileSamples::overlay(QStringLiteral("LOADED"))->OverlayFile(*writer, true, false),
                  FileResult::Done);
    }
    const auto choose = [](AppRun& run, MenuId id, int index = -1) {
        run.app.menuBar().item(id, index)->trigger();
        run.f.clock->advance(10);
    };
    const auto checked = [](AppRun& run) {
        QMenu* select = run.app.menuBar().menu(MenuId::MOvlSelect);
        emit select->aboutToShow();
        QStringList list;
        for (const QAction* a : select->actions())
            if (a->isChecked()) list << a->text().trimmed();
        return list;
    };
    {
        AppRun first;
        first.f.dialogs->files = {module, overlay};
        choose(first, MenuId::MModLoad);
        ASSERT_EQ(checked(first), QStringList{"USER Assign"});
        choose(first, MenuId::MOverlays, 3);  // PLUG's Survey keys
        choose(first, MenuId::MOvlLoad);
        ASSERT_EQ(checked(first), QStringList{"Survey keys"});
        first.quit();
        ASSERT_EQ(first.exitCode, 0);
    }
    AppRun second;
    ASSERT_EQ(second.m().calc.CModules.size(), 2u);
    EXPECT_EQ(*second.m().sim.USERASN, *second.m().calc.CModules[1]->Ovl[0]->ASN);
    EXPECT_EQ(checked(second), QStringList{"Survey keys"});
}

// The preferences file cannot be replaced (a folder stands in its place):
// the memory is kept beside it as a memory file, flags and all, before the
// question asks whether to go on, which says where. Cancel runs on, and the
// file kept goes again; Exit ends with nothing more to answer, and the next
// start says it again.
TEST(ContinuousMemory, PreferencesThatCannotBeWrittenAskWhetherToGoOn) {
    ConfigHomeGuard home;
    ASSERT_TRUE(QDir().mkpath(General::PrefPath()));
    const QDir folder = QFileInfo(General::PrefPath()).absoluteDir();
    const auto keptFiles = [&folder] {
        return folder.entryList({QStringLiteral("Unsaved Memory *")}, QDir::Files);
    };
    const QString question = QStringLiteral("\n\nContinue closing the application ?");
    const QString keptAs =
        QStringLiteral("The continuous memory could not be saved.\nIt was kept as:\n");
    AppRun run;
    run.f.dialogs->messages.clear();
    run.f.dialogs->answers = {1};  // Cancel
    run.quit();
    // The save routine's own message first.
    ASSERT_EQ(run.f.dialogs->messages.size(), 1);
    EXPECT_TRUE(run.f.dialogs->messages[0].startsWith(QStringLiteral("Can't save preferences")));
    ASSERT_EQ(run.f.dialogs->questions.size(), 1);
    EXPECT_TRUE(run.f.dialogs->questions[0].startsWith(keptAs))
        << run.f.dialogs->questions[0].toStdString();
    EXPECT_TRUE(run.f.dialogs->questions[0].endsWith(question));
    EXPECT_FALSE(run.exitCode.has_value());
    EXPECT_TRUE(run.app.hosts().WApp()->isVisible());
    EXPECT_TRUE(keptFiles().isEmpty());

    run.type(QStringLiteral("12.5"));
    run.keys({Key::Shift, Key::D7, Key::D0, Key::D5});
    // A row printed since the tape's last save: its folder can be written.
    run.m().tape.append(QStringLiteral("PRINTED LAST"), QStringLiteral("***"));
    run.f.dialogs->messages.clear();
    run.f.dialogs->answers = {0};  // Exit
    run.quit();
    EXPECT_EQ(run.exitCode, 0);
    TapeModel onDisk;
    ASSERT_TRUE(TapeFile::load(onDisk, TapeFile::automaticPath()));
    ASSERT_FALSE(onDisk.rows().empty());
    EXPECT_EQ(onDisk.rows().back().left, QStringLiteral("PRINTED LAST"));
    ASSERT_EQ(run.f.dialogs->messages.size(), 1);
    ASSERT_EQ(run.f.dialogs->questions.size(), 2);
    const QString asked = run.f.dialogs->questions[1];
    ASSERT_TRUE(asked.startsWith(keptAs) && asked.endsWith(question)) << asked.toStdString();
    const QString told = asked.chopped(question.size());
    EXPECT_TRUE(told.contains("Load Memory File")) << told.toStdString();
    const QString kept = told.mid(keptAs.size()).section('\n', 0, 0);
    EXPECT_EQ(keptFiles(), QStringList{QFileInfo(kept).fileName()});
    TestMachine loaded;
    ASSERT_TRUE(General::LoadMemFile(*loaded, kept));
    EXPECT_EQ(Cell::value(loaded->calc.Stack[X]), 12.5);
    EXPECT_TRUE(loaded->flag(5));

    ASSERT_TRUE(QDir(General::PrefPath()).removeRecursively());
    AppRun next;
    ASSERT_EQ(next.f.dialogs->messages.size(), 1);
    EXPECT_TRUE(next.f.dialogs->messages[0].contains(told))
        << next.f.dialogs->messages[0].toStdString();
}

// Neither the configuration folder nor the data folder can be written: the
// question says, before the user answers, that the memory and the rows the
// tape's file lacks cannot be kept anywhere and are lost with Exit.
TEST(ContinuousMemory, TheQuitSaysWhatIsLostBeforeTheUserAnswers) {
    ConfigHomeGuard home;
    const HomeFolderGuard data("XDG_DATA_HOME", QString());
    AppRun run;
    const ReadOnlyFolder configLocked(home.path());
    const ReadOnlyFolder dataLocked(data.path());
    if (!configLocked.ready() || !dataLocked.ready())
        GTEST_SKIP() << "no read-only folder here: " << configLocked.error();
    run.type(QStringLiteral("12.5"));
    run.keys({Key::Enter});
    run.m().tape.append(QStringLiteral("PRINTED LAST"), QStringLiteral("***"));

    run.f.dialogs->answers = {1};  // Cancel
    run.quit();
    ASSERT_EQ(run.f.dialogs->questions.size(), 1);
    EXPECT_EQ(run.f.dialogs->questions[0],
              "The continuous memory could not be saved.\nIt could not be kept elsewhere "
              "either: it is lost when the application closes.\n\nThe paper tape could not be "
              "saved.\nThe rows its file lacks could not be kept elsewhere either: they are lost "
              "when the application closes.\n\nContinue closing the application ?");
    EXPECT_FALSE(run.exitCode.has_value());

    run.f.dialogs->answers = {0};  // Exit: nothing more to answer
    run.quit();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.f.dialogs->questions.size(), 2);
}

// The configuration folder cannot be written, the data folder can: the quit
// keeps the memory in the data folder, and Cancel takes it back whole, so
// that nothing is left there, no folder either.
TEST(ContinuousMemory, ACancelledQuitLeavesNothingInTheDataFolder) {
    ConfigHomeGuard home;
    const HomeFolderGuard data("XDG_DATA_HOME", QString());
    AppRun run;
    const ReadOnlyFolder configLocked(home.path());
    if (!configLocked.ready()) GTEST_SKIP() << "no read-only folder here: " << configLocked.error();
    run.type(QStringLiteral("12.5"));
    run.keys({Key::Enter});

    run.f.dialogs->answers = {1};  // Cancel
    run.quit();
    ASSERT_EQ(run.f.dialogs->questions.size(), 1);
    EXPECT_TRUE(run.f.dialogs->questions[0].contains(data.path()))
        << run.f.dialogs->questions[0].toStdString();
    EXPECT_FALSE(run.exitCode.has_value());
    EXPECT_EQ(QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
}

// A preferences file that cannot be read whole starts the calculator cold (its
// memory, at least), is kept aside byte for byte with one word to the user at
// start-up, and survives the quit that writes the new file.
TEST(ContinuousMemory, ADamagedPreferencesFileIsKeptAndTheCalculatorStartsCold) {
    const QByteArray saved = preferencesOfAQuitWithSevenInR05();
    ASSERT_FALSE(saved.isEmpty());
    QByteArray wrongHeader = saved;
    wrongHeader[1] = 'X';
    const QByteArray damaged[] = {QByteArray("not a preferences file at all"),
                                  saved.left(saved.size() / 2), saved.left(40),
                                  // The image's last byte: the current overlay's
                                  // place (15 bytes) and the modules' changes
                                  // (11) follow it.
                                  saved.chopped(27), wrongHeader, QByteArray()};
    const QString keptAs =
        QStringLiteral("The preferences file could not be read. It was kept as:\n");
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        ConfigHomeGuard home;
        ASSERT_TRUE(TestFiles::write(General::PrefPath(), bytes));

        AppRun run;
        Machine& m = run.m();
        EXPECT_EQ(m.calc.Stack[X], Cell::zero());
        EXPECT_EQ(m.calc.MREG[5], Cell::zero());
        EXPECT_TRUE(run.app.hosts().WApp()->isVisible());
        EXPECT_TRUE(Calculator::DisplayText(m).startsWith(QStringLiteral(" 0.0000")));

        // One message, which says that it could not be loaded and where it
        // was kept.
        const QStringList& messages = run.f.dialogs->messages;
        ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
        ASSERT_TRUE(messages[0].startsWith("Can't Load ")) << messages[0].toStdString();
        const QString kept = keptPath(messages, keptAs);
        ASSERT_FALSE(kept.isEmpty()) << messages[0].toStdString();
        run.quit();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(TestFiles::read(kept), bytes);
        EXPECT_NE(TestFiles::read(General::PrefPath()), bytes);
    }
}

// A file whose memory image is whole but whose end is not (its last record
// cut by a byte or inside its name, or bytes after it) is damaged all the
// same: its memory is loaded, the file is kept aside byte for byte, the
// message says that the memory was loaded, and a moment after the start the
// calculator's state stands in its place.
TEST(ContinuousMemory, APreferencesFileDamagedAfterItsMemoryIsKeptWithItsMemoryLoaded) {
    const QByteArray saved = preferencesOfAQuitWithSevenInR05();
    ASSERT_TRUE(saved.endsWith(QByteArray("\x06ZTKCur") + QByteArray(8, '\0') + "\x06ZTKChg" +
                               QByteArray::fromHex("bf800000")));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"cut by one byte", saved.chopped(1)},
        {"cut inside the record's name", saved.chopped(8)},
        {"followed by a byte", saved + '\0'},
        {"followed by text", saved + "and more"},
    };
    const QString loaded = QStringLiteral(
        "The preferences file could not be read to its end. The memory it holds was loaded;");
    const QString keptAs = QStringLiteral("\nIt was kept as:\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigHomeGuard home;
        ASSERT_TRUE(TestFiles::write(General::PrefPath(), c.bytes));
        AppRun run;
        EXPECT_EQ(Cell::value(run.m().calc.Stack[X]), 7.0);
        EXPECT_EQ(Cell::value(run.m().calc.MREG[5]), 7.0);
        const QStringList& messages = run.f.dialogs->messages;
        ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
        ASSERT_TRUE(messages[0].startsWith(loaded)) << messages[0].toStdString();
        ASSERT_TRUE(messages[0].contains(keptAs)) << messages[0].toStdString();
        const QString kept = messages[0].mid(messages[0].indexOf(keptAs) + keptAs.size());
        EXPECT_EQ(TestFiles::read(kept), c.bytes);
        run.f.clock->advance(ContinuousSave::kDelayMs);
        const auto rewritten = savedMachine(home.path());
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(Cell::value((**rewritten).calc.MREG[5]), 7.0);
        EXPECT_EQ(TestFiles::read(kept), c.bytes);
        EXPECT_FALSE(run.exitCode.has_value());
    }
}

// An exception escapes a key action: the continuous memory and the tape are
// saved before the report, which names the function that threw; the next
// start finds the state as it was.
TEST(ContinuousMemory, AnUnhandledExceptionSavesTheStateBeforeItsReport) {
    ConfigHomeGuard home;
    {
        FaceResources resources;
        FakeServices f;
        auto click = std::make_unique<ThrowingKeyClick>();
        ThrowingKeyClick* clicks = click.get();
        f.services.sound = std::move(click);
        App app{resources, f.take()};
        app.exitApplication = [](int) { FAIL() << "no quit sequence runs"; };
        app.Event_Open();
        Machine& m = app.machine();
        press(m, {Key::D4, Key::D2, Key::Sto, Key::D0, Key::D7});
        m.tape.append(QStringLiteral("42"), QStringLiteral("***"));
        ASSERT_FALSE(QFileInfo::exists(General::PrefPath()));

        m.sim.bSound = true;
        clicks->armed = true;
        bool savedBeforeReport = false;
        f.dialogs->whileOpen = [&] {
            if (f.dialogs->messages.size() == 1)
                savedBeforeReport = QFileInfo::exists(General::PrefPath()) &&
                                    QFileInfo::exists(TapeFile::automaticPath());
        };
        const bool handled = Application::guarded(
            [&] {
                Calculator::ButDown(m, KeyTable::indexOfCode(Key::D5));
                return true;
            },
            [&](const QStringList& stack) { app.Event_UnhandledException(stack); });
        EXPECT_FALSE(handled);
        EXPECT_TRUE(savedBeforeReport);
        ASSERT_EQ(f.dialogs->messages.size(), 2);
        const QStringList stack = f.dialogs->messages[1].split(QLatin1Char('\n'));
        EXPECT_EQ(f.dialogs->messages[0], QString::number(stack.size() - 1));
        // The function that threw heads the stack, the key action below it.
        EXPECT_TRUE(stack[0].contains(QStringLiteral("ThrowingKeyClick::play")))
            << stack[0].toStdString();
        EXPECT_TRUE(f.dialogs->messages[1].contains(QStringLiteral("Calculator::ButDown")));
        EXPECT_TRUE(m.timers().held());  // nothing of the machine runs any more
    }
    AppRun next;
    Machine& m = next.m();
    EXPECT_EQ(Cell::value(m.calc.MREG[7]), 42);
    EXPECT_EQ(Cell::value(m.calc.Stack[X]), 42);
    ASSERT_GE(m.tape.rowCount(), 1);
    EXPECT_EQ(m.tape.rows().back().left, QStringLiteral("42"));
}

// A save that throws in the handler is skipped: the other one and the report
// go on.
TEST(ContinuousMemory, ASaveThatThrowsInTheHandlerIsSkipped) {
    ConfigHomeGuard home;
    FaceResources resources;
    FakeServices f;
    Persistence files = Persistence::standard();
    files.prefSave = [](Machine&, const WorkbenchSettings&) -> bool {
        throw std::runtime_error("disk gone");
    };
    App app{resources, f.take(), files};
    app.Event_Open();
    app.machine().tape.append(QStringLiteral("1"), QString());
    app.Event_UnhandledException({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_FALSE(QFileInfo::exists(General::PrefPath()));
    EXPECT_TRUE(QFileInfo::exists(TapeFile::automaticPath()));
    EXPECT_EQ(f.dialogs->messages, QStringList({"1", "a\nb"}));
}

// An exception while 7249 EEX 99 is open: the memory saved before the
// report holds what ENTER would have entered, X 0 with flag 24 clear.
TEST(ContinuousMemory, AnUnhandledExceptionSavesAnOpenEntryAsEnterWouldEndIt) {
    ConfigHomeGuard home;
    {
        FaceResources resources;
        FakeServices f;
        App app{resources, f.take()};
        app.Event_Open();
        Machine& m = app.machine();
        press(m, {Key::D3, Key::Enter, Key::D7, Key::D2, Key::D4, Key::D9, Key::Eex, Key::D9,
                  Key::D9});
        ASSERT_TRUE(m.sim.bNedit);
        app.Event_UnhandledException({QStringLiteral("a"), QStringLiteral("b")});
    }
    const auto saved = savedMachine(home.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ((**saved).calc.Stack[X], Cell::number(0.0));
    EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::Y]), 3);
}

// An exception ends the start after the damaged preferences were read and
// copied aside: nothing is saved over the file, and the copy goes again, so
// that the next start finds the file as it was.
TEST(ContinuousMemory, AnUnhandledExceptionDuringTheStartChangesNoFile) {
    ConfigHomeGuard home;
    const QByteArray damaged("\x06ZTK1.0 and then nothing");
    ASSERT_TRUE(TestFiles::write(General::PrefPath(), damaged));
    const QDir folder = QFileInfo(General::PrefPath()).absoluteDir();
    FaceResources resources;
    FakeServices f;
    Persistence files = Persistence::standard();
    files.tapeLoad = [](Machine&) -> bool { throw std::runtime_error("tape gone"); };
    App app{resources, f.take(), files};
    app.exitApplication = [](int) { FAIL() << "no quit sequence runs"; };
    const bool handled = Application::guarded(
        [&] {
            app.Event_Open();
            return true;
        },
        [&](const QStringList& stack) { app.Event_UnhandledException(stack); });
    EXPECT_FALSE(handled);
    // The preferences' own message, then the report's two.
    ASSERT_EQ(f.dialogs->messages.size(), 3);
    EXPECT_TRUE(f.dialogs->messages[0].contains(QStringLiteral("It was kept as")));
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{"Preferences-ZTK.prf"});
    EXPECT_EQ(TestFiles::read(General::PrefPath()), damaged);
}

// The application itself, in a child process: a user types 777 ENTER, and a
// moment later the process is killed outright (a crash, the out-of-memory
// killer). What was typed is on disk, in the file a quit writes; the
// calculator was still running, switched on, when it was saved.
TEST(ContinuousMemory, ACalculatorKilledAMomentAfterAChangeKeepsIt) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ChildApp app(home.path(), QStringLiteral("777\r"));
    ASSERT_TRUE(app.typed()) << app.errors().toStdString();
    // However long the save takes on a busy machine: the guard only catches
    // a save that never comes.
    auto saved = savedMachineOnce(home.path(), [](const TestMachine& t) {
        return Cell::value(t.machine->calc.Stack[VarsCalculator::Y]) == 777.0;
    });
    ASSERT_EQ(app.process.state(), QProcess::Running);
    ASSERT_TRUE(app.signal(SIGKILL));
    ASSERT_TRUE(app.process.waitForFinished(kChildGuardMs));
    saved = savedMachine(home.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(Cell::value((**saved).calc.Stack[X]), 777.0);
    EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::Y]), 777.0);
}

// Each field of the editor typed into, twice, and nothing saved to memory:
// a moment after each typing the preferences file holds what the field
// shows, as a draft beside the memory or with the plugged module that the
// module page edits (marked by the first typing already).
TEST(ContinuousMemory, EveryFieldOfTheEditorIsOnDiskAMomentAfterItIsTyped) {
    ConfigHomeGuard home;
    QTemporaryDir dir;
    const QString file = dir.filePath("plug.azt");
    ASSERT_EQ(writeModule(QStringLiteral("PLUG"), file), FileResult::Done);
    AppRun run;
    run.f.dialogs->files = {file};
    run.app.menuBar().item(MenuId::MModLoad)->trigger();
    run.f.clock->advance(10);
    ASSERT_EQ(run.m().calc.CModules.size(), 2u);
    WEditors* w = run.app.showEditor(0);
    ASSERT_NE(w, nullptr);
    const auto toPage = [w](int page) {
        w->setCurrPage(page);
        w->TabPanel1()->setCurrentIndex(page);
    };
    const auto typeField = [](QWidget* field, const QString& text) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    };
    const auto typeCell = [](ExpandLB* list, int row, int column, const QString& text) {
        list->setFocus();
        list->cursor().rowSel = row;
        list->cursor().colSel = column;
        list->cursor().SecondClick = false;
        QTest::keyClicks(list, text);
        ASSERT_TRUE(list->isEditing());
        QTest::keyClick(list->cellEditor(), Qt::Key_Return);
    };
    const struct {
        const char* name;
        int page;
        std::function<void(const QString&)> type;
    } fields[] = {
        // The module's first: no draft of the other pages is there to save
        // with them.
        {"module name", 2, [&](const QString& t) { typeField(w->efName(2), t); }},
        {"module description", 2, [&](const QString& t) { typeField(w->efDescMod(), t); }},
        {"program name", 0, [&](const QString& t) { typeField(w->efName(0), t); }},
        {"description", 0, [&](const QString& t) { typeField(w->efDescPrg(), t); }},
        {"instructions", 0, [&](const QString& t) { typeField(w->efInstrucPrg(), t); }},
        {"code cell", 0, [&](const QString& t) { typeCell(w->lbCode(), 0, 1, '"' + t + '"'); }},
        {"comment", 0, [&](const QString& t) { typeField(w->efComment(), t); }},
        {"key cell", 1, [&](const QString& t) { typeCell(w->lbASN(0), 3, 2, t); }},
    };
    // The module page edits the plugged module.
    toPage(2);
    const int plugged = w->puSelect(2)->findData(QStringLiteral("1"));
    ASSERT_GE(plugged, 0);
    w->puSelect(2)->setCurrentIndex(plugged);
    w->puSelect_Change(2);
    ASSERT_EQ(w->session().Mo(), run.m().calc.CModules[1]);
    for (size_t i = 0; i < std::size(fields); ++i) {
        const auto& field = fields[i];
        SCOPED_TRACE(field.name);
        toPage(field.page);
        for (const int round : {1, 2}) {
            const QString text = QStringLiteral("Zq%1r%2x").arg(i).arg(round);
            field.type(text);
            run.f.clock->advance(ContinuousSave::kDelayMs + 10);
            EXPECT_TRUE(TestFiles::read(General::PrefPath()).contains(text.toLatin1()))
                << round << " typing";
        }
    }
}

// An ASN into a plugged module's overlay and a module built in the editor
// and stored without a file, then the process ends without a quit a second
// later: the next start plugs both in as they were, still marked, so that
// the unplug and the quit ask about them. A quit answered Discard keeps
// neither for the start after it.
TEST(ContinuousMemory, AModulesUnsavedChangesOutliveAKill) {
    ConfigHomeGuard home;
    QTemporaryDir dir;
    const QString file = dir.filePath("plug.azt");
    ASSERT_EQ(writeModule(QStringLiteral("PLUG"), file), FileResult::Done);
    QStringList assigned;
    {
        AppRun first;
        first.f.dialogs->files = {file};
        first.app.menuBar().item(MenuId::MModLoad)->trigger();
        first.f.clock->advance(10);
        QMenu* select = first.app.menuBar().menu(MenuId::MOvlSelect);
        emit select->aboutToShow();
        for (QAction* a : select->actions())
            if (a->text().trimmed() == "Survey keys") a->trigger();
        ASSERT_EQ(first.m().calc.CModules.size(), 2u);
        ASSERT_EQ(first.m().sim.USERASN, first.m().calc.CModules[1]->Ovl[0]->ASN);
        const QStringList before = *first.m().sim.USERASN;
        // ASN "SIN" to 1/x.
        first.keys({Key::Shift, Key::Xeq, Key::Alpha, 53, 24, 41, Key::Alpha, 12});
        assigned = *first.m().sim.USERASN;
        ASSERT_NE(assigned, before);

        WEditors* editor = first.app.showEditor(2);
        ASSERT_NE(editor, nullptr);
        first.f.dialogs->answers = {1, 1, 1};  // Discard, each time
        editor->beNew_Action(2);
        editor->efName(2)->setFocus();
        editor->efName(2)->selectAll();
        QTest::keyClicks(editor->efName(2), "FRESH");
        editor->beSaveMem_Action(2);
        editor->BuClose_Action();
        ASSERT_EQ(first.m().calc.CModules.size(), 3u);
        first.f.clock->advance(ContinuousSave::kDelayMs);
    }
    {
        AppRun second;
        Machine& m = second.m();
        EXPECT_TRUE(second.f.dialogs->messages.isEmpty());
        ASSERT_EQ(m.calc.CModules.size(), 3u);
        const ModuleClass& plug = *m.calc.CModules[1];
        EXPECT_EQ(plug.Name, "PLUG");
        EXPECT_EQ(plug.FilePath, file);
        EXPECT_TRUE(plug.NeedSave);
        EXPECT_EQ(m.sim.USERASN, plug.Ovl[0]->ASN);
        EXPECT_EQ(*m.sim.USERASN, assigned);
        EXPECT_EQ(m.calc.CModules[2]->Name, "FRESH");
        EXPECT_TRUE(m.calc.CModules[2]->NeedSave);

        m.calc.currMod = 1;
        second.f.dialogs->answers = {2};  // Cancel
        second.app.menuBar().item(MenuId::MModDelSel)->trigger();
        EXPECT_EQ(second.f.dialogs->questions,
                  QStringList{"Save changes to Application Module:\nPLUG ?"});
        ASSERT_EQ(m.calc.CModules.size(), 3u);

        second.f.dialogs->questions.clear();
        second.f.dialogs->answers = {1, 1};  // Discard both
        second.quit();
        ASSERT_EQ(second.exitCode, 0);
        EXPECT_EQ(second.f.dialogs->questions.size(), 2);
    }
    AppRun third;
    ASSERT_EQ(third.m().calc.CModules.size(), 2u);
    const ModuleClass& plug = *third.m().calc.CModules[1];
    EXPECT_FALSE(plug.NeedSave);
    EXPECT_EQ(*plug.Ovl[0]->ASN, *FileSamples::overlay()->ASN);
    EXPECT_TRUE(third.f.dialogs->messages.isEmpty());
}

// The application itself, in a child process, with another thread delivering
// an event of its own right after each key, before the application's next
// event (a screen reader's bus may, and the audio): the saves go on as ever,
// and the last number typed is on disk a moment later. No timer of the
// calculator was armed from that thread.
TEST(ContinuousMemory, EventsOnAnotherThreadLeaveTheSavesGoing) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ChildApp app(home.path(), QStringLiteral("{thread}1\r2\r3\r4\r5\r6\r7\r8\r777\r"));
    ASSERT_TRUE(app.typed()) << app.errors().toStdString();
    const auto saved = savedMachineOnce(home.path(), [](const TestMachine& t) {
        return Cell::value(t.machine->calc.Stack[VarsCalculator::Y]) == 777.0;
    });
    ASSERT_TRUE(saved);
    EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::Y]), 777.0);
    EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::Z]), 8.0);
    ASSERT_EQ(app.process.state(), QProcess::Running);
    EXPECT_FALSE(app.errors().contains(QStringLiteral("another thread")));
}

// 7249 EEX 99 keyed, or a line keyed in PRGM mode, and left open; three
// seconds later the process is killed (here: the application goes without
// its quit, as a kill leaves the files). The calculator on screen still has
// the entry open, but the file holds what ENTER would have entered, through
// the range test of flag 24's state: X 0 when refused, the largest magnitude
// when clamped, the line in its program. The next start shows it so.
TEST(ContinuousMemory, AKillWhileAnEntryIsOpenLeavesWhatEnterWouldHaveEntered) {
    using namespace Key;
    const struct {
        const char* name;
        bool flag24;
        std::initializer_list<int> keys;
        double x;             // X saved (run mode)
        QStringList listing;  // the program saved (PRGM mode)
    } cases[] = {
        {"7249 EEX 99, flag 24 clear", false, {D7, D2, D4, D9, Eex, D9, D9}, 0, {}},
        {"7249 EEX 99, flag 24 set", true, {D7, D2, D4, D9, Eex, D9, D9}, 9.999999999e99, {}},
        {"12.5 EEX 3", false, {D1, D2, Dot, D5, Eex, D3}, 12500, {}},
        {"PRGM 3 4", false, {Prgm, D3, D4}, 0, {"34"}},
        {"PRGM 7249 EEX 99, flag 24 clear", false, {Prgm, D7, D2, D4, D9, Eex, D9, D9}, 0, {}},
        {"PRGM 7249 EEX 99, flag 24 set",
         true,
         {Prgm, D7, D2, D4, D9, Eex, D9, D9},
         0,
         {"9.999999999E+99"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigHomeGuard home;
        QString shownOpen;
        {
            AppRun first;
            first.m().setFlag(Flags::RangeIgnore, c.flag24);
            first.keys(c.keys);
            shownOpen = Calculator::DisplayText(first.m());
            first.f.clock->advance(3000);
            // Saved, and the entry on screen as it was keyed.
            EXPECT_TRUE(first.m().sim.bNedit);
            EXPECT_EQ(Calculator::DisplayText(first.m()), shownOpen);
            EXPECT_EQ(first.m().flag(Flags::RangeIgnore), c.flag24);
            EXPECT_TRUE(first.m().calc.userMemory().Prg.empty());
            // A line refused changes nothing the file keeps: none is written.
            const auto saved = savedMachine(home.path());
            if (saved) {
                const VarsCalculator& kept = (**saved).calc;
                EXPECT_EQ(Cell::value(kept.Stack[X]), c.x);
                EXPECT_EQ(kept.userMemory().Prg.empty(), c.listing.isEmpty());
                if (!c.listing.isEmpty()) {
                    EXPECT_EQ(kept.userMemory().Prg[0]->Listing, c.listing);
                }
            } else {
                EXPECT_FALSE(QFileInfo::exists(General::PrefPath()));
                EXPECT_TRUE(c.x == 0 && c.listing.isEmpty());
            }
        }
        AppRun next;
        Machine& m = next.m();
        EXPECT_EQ(Cell::value(m.calc.Stack[X]), c.x);
        EXPECT_FALSE(m.sim.bNedit);
        if (!c.listing.isEmpty()) {
            ASSERT_EQ(m.calc.userMemory().Prg.size(), 1u);
            EXPECT_EQ(m.calc.userMemory().Prg[0]->Listing, c.listing);
        }
    }
}

// The continuous save starts with the calculator: nothing is written while
// the start's message about a damaged file is open, and the file stays where
// it was beside the copy kept for the user, whatever ends the run then. A
// moment after the start the calculator's state takes its place, and the
// copy stays as it was, whatever is saved later.
TEST(ContinuousMemory, NothingIsSavedBeforeTheStartHasFinished) {
    ConfigHomeGuard home;
    const QByteArray damaged("\x06ZTK1.0 and then nothing");
    ASSERT_TRUE(TestFiles::write(General::PrefPath(), damaged));
    const QDir folder = QFileInfo(General::PrefPath()).absoluteDir();
    bool untouchedWhileOpen = true;
    AppRun run([&](AppRun& r) {
        r.f.dialogs->whileOpen = [&] {
            r.f.clock->advance(60000);
            const bool prefs = TestFiles::read(General::PrefPath()) == damaged;
            untouchedWhileOpen =
                untouchedWhileOpen && prefs && !QFileInfo::exists(TapeFile::automaticPath());
        };
    });
    run.f.dialogs->whileOpen = nullptr;
    EXPECT_TRUE(untouchedWhileOpen);
    ASSERT_TRUE(run.app.hosts().WApp()->isVisible());
    const QStringList copies = folder.entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(TestFiles::read(folder.filePath(copies[0])), damaged);

    run.f.clock->advance(ContinuousSave::kDelayMs);
    EXPECT_TRUE(savedMachine(home.path()));
    EXPECT_FALSE(QFileInfo::exists(TapeFile::automaticPath()));

    run.type(QStringLiteral("5"));
    run.keys({Key::Enter});
    run.f.clock->advance(ContinuousSave::kDelayMs);
    const auto saved = savedMachine(home.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::Y]), 5.0);
    EXPECT_EQ(TestFiles::read(folder.filePath(copies[0])), damaged);
    EXPECT_FALSE(run.exitCode.has_value());
}

// The preferences window's Ok stores settings the preferences file keeps:
// they are on disk a moment later, as a change of the memory is.
TEST(ContinuousMemory, SettingsStoredInThePreferencesWindowAreOnDiskAMomentLater) {
    ConfigHomeGuard home;
    AppRun run;
    run.app.MEditPref_Action();
    WPref* pref = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<WPref*>(w)) pref = p;
    ASSERT_TRUE(pref);
    const bool sound = !run.m().sim.bSound;
    pref->cbSound()->setChecked(sound);
    pref->buOk_Action();
    run.f.clock->advance(ContinuousSave::kDelayMs);
    const auto saved = savedMachine(home.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ((**saved).sim.bSound, sound);
}

// Rows printed in trace mode, then a tape file added by the tape's APPEND
// button: a moment later the tape's own file holds both, the printed rows
// first, and the next start shows them.
TEST(ContinuousMemory, AnAppendedTapeIsOnDiskAMomentLater) {
    ConfigHomeGuard home;
    QTemporaryDir dir;
    const QString other = dir.filePath("other.txt");
    {
        TapeModel rows;
        rows.append(QStringLiteral("FROM FILE"), QStringLiteral("1"));
        rows.append(QStringLiteral("LAST"), QStringLiteral("\"END\""));
        ASSERT_TRUE(TapeFile::save(rows, other, false));
    }
    const auto texts = [](const TapeModel& tape) {
        std::string text;
        for (const TapeModel::Row& row : tape.rows())
            text += (row.left + QLatin1Char('|') + row.right + QLatin1Char('\n')).toStdString();
        return text;
    };
    std::string shown;
    {
        AppRun run;
        run.m().setFlag(Flags::Printer, true);
        run.m().setFlag(Flags::PrinterEnable, true);
        run.type(QStringLiteral("12"));
        run.keys({Key::Enter});
        run.f.clock->advance(ContinuousSave::kDelayMs);
        const std::string printed = texts(run.m().tape);
        ASSERT_FALSE(printed.empty());

        run.f.dialogs->files = {other};
        QTest::mouseClick(run.face().cPaperTape()->buTape(2), Qt::LeftButton);
        shown = texts(run.m().tape);
        EXPECT_EQ(shown, printed + "FROM FILE|1\nLAST|\"END\"\n");
        run.f.clock->advance(ContinuousSave::kDelayMs);
        TapeModel onDisk;
        ASSERT_TRUE(TapeFile::load(onDisk, TapeFile::automaticPath()));
        EXPECT_EQ(texts(onDisk), shown);
    }
    AppRun next;
    EXPECT_EQ(texts(next.m().tape), shown);
}

// 777 ENTER, then File > Load Memory File, whose chooser is left open for
// 40 s: the machine waits meanwhile, but a second after the key the file
// holds 777, so a kill while the chooser is open loses nothing.
TEST(ContinuousMemory, AChangeIsOnDiskWhileAFileChooserStaysOpen) {
    ConfigHomeGuard home;
    AppRun run;
    run.type(QStringLiteral("777"));
    run.keys({Key::Enter});
    std::unique_ptr<TestMachine> whileOpen;
    run.f.dialogs->whileOpen = [&] {
        run.f.clock->advance(40000);
        whileOpen = savedMachine(home.path());
    };
    run.app.menuBar().item(MenuId::MFileLoadMem)->trigger();
    ASSERT_EQ(run.f.dialogs->openFolders.size(), 1);
    ASSERT_TRUE(whileOpen);
    EXPECT_EQ(Cell::value((**whileOpen).calc.Stack[X]), 777.0);
}

// The memory viewer opened from the View menu, closed by its close box and
// opened again, the host window and the viewer moved, and no quit: each is
// in the file a moment later, and the next start brings the open viewer and
// both places back.
TEST(ContinuousMemory, WindowPlacesAndTheOpenViewerAreOnDiskAMomentLater) {
    ConfigHomeGuard home;
    QPoint hostAt, viewerAt;
    {
        AppRun run;
        const auto saved = [&] {
            run.f.clock->advance(ContinuousSave::kDelayMs);
            return savedMachine(home.path());
        };
        QAction* showViewer = run.app.menuBar().item(MenuId::MViewRegisters);
        showViewer->trigger();
        ASSERT_TRUE(saved());
        EXPECT_TRUE(saved()->settings.bMemView);
        run.app.openViewer()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(saved()->settings.bMemView);
        showViewer->trigger();
        EXPECT_TRUE(saved()->settings.bMemView);

        WMemory* viewer = run.app.openViewer();
        ASSERT_TRUE(viewer && viewer->isVisible());
        HostWindow* host = run.app.hosts().WApp();
        host->move(host->pos() + QPoint(7, 0));
        viewer->move(viewer->pos() - QPoint(9, 5));
        QCoreApplication::processEvents();
        // Places are those of the windows' contents, inside their frames.
        hostAt = host->geometry().topLeft();
        viewerAt = viewer->geometry().topLeft();
        const auto moved = saved();
        EXPECT_EQ(QPoint(moved->settings.WCoord[0], moved->settings.WCoord[1]), hostAt);
        EXPECT_EQ(QPoint(moved->settings.WCoord[2], moved->settings.WCoord[3]), viewerAt);
    }
    AppRun next;
    EXPECT_EQ(next.app.hosts().WApp()->geometry().topLeft(), hostAt);
    // The viewer comes back with the first change.
    next.keys({Key::D1});
    WMemory* viewer = next.app.openViewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->geometry().topLeft(), viewerAt);
}

// A preferences file and a tape file of 2 GB each (sparse: no real disk),
// neither of which can be read: each is kept aside where it is, the same
// file under a second name, no copy of it made, and the user is told where;
// it stays in its place until the calculator's state stands there, a moment
// after the start. The next start reads that in silence.
TEST(ContinuousMemory, HugeFilesAtTheStartAreKeptAsideNotCopied) {
    ConfigHomeGuard home;
    constexpr qint64 kSize = qint64(2) << 30;
    const struct {
        QString path;
        QString keptAs;
    } files[] = {
        {General::PrefPath(), "The preferences file could not be read. It was kept as:\n"},
        {TapeFile::automaticPath(), "The paper tape file could not be read. It was kept as:\n"},
    };
    QList<ino_t> inodes;
    for (const auto& file : files) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file.path).absolutePath()));
        QFile f(file.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(kSize));
        inodes << TestFiles::inodeOf(file.path);
    }
    const QDir folder = QFileInfo(General::PrefPath()).absoluteDir();
    {
        AppRun run;
        const QString said = run.f.dialogs->messages.join(QLatin1Char('\n'));
        for (qsizetype i = 0; i < 2; ++i) {
            const qsizetype at = said.indexOf(files[i].keptAs);
            ASSERT_GE(at, 0) << said.toStdString();
            const QString kept = said.mid(at + files[i].keptAs.size()).section('\n', 0, 0);
            EXPECT_EQ(QFileInfo(kept).absolutePath(), folder.absolutePath());
            EXPECT_EQ(TestFiles::inodeOf(kept), inodes[i]) << kept.toStdString();
            EXPECT_EQ(QFileInfo(kept).size(), kSize);
        }
        // Each file and its second name.
        qsizetype large = 0;
        for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden))
            if (entry.size() >= kSize) ++large;
        EXPECT_EQ(large, 4);
        for (qsizetype i = 0; i < 2; ++i)
            EXPECT_EQ(TestFiles::inodeOf(files[i].path), inodes[i]);

        run.f.clock->advance(ContinuousSave::kDelayMs);
        EXPECT_TRUE(savedMachine(home.path()));
        TapeModel tape;
        bool damaged = true;
        TapeFile::load(tape, TapeFile::automaticPath(), &damaged);
        EXPECT_FALSE(damaged);
        EXPECT_TRUE(QFileInfo(TapeFile::automaticPath()).isFile());
        run.quit();
    }
    AppRun next;
    EXPECT_TRUE(next.f.dialogs->messages.isEmpty())
        << next.f.dialogs->messages.join('|').toStdString();
}

namespace {

// The tape's rows, a row a line, its cells joined by "|".
std::string texts(const TapeModel::Rows& rows) {
    std::string text;
    for (const TapeModel::Row& row : rows)
        text += (row.left + QLatin1Char('|') + row.right + QLatin1Char('\n')).toStdString();
    return text;
}

}  // namespace

// Where the paper tape's file goes stands a folder, a named pipe or a link to
// a device that never ends. The start says that the tape file cannot be used
// (and never opens it: a pipe would block); the rows printed are kept beside
// it as a tape file, which the APPEND button reads, and named, at the quit as
// at an end from outside; the next start says where again. What stands there
// stays as it is.
TEST(ContinuousMemory, ATapeFileThatIsNoFileLosesNoRow) {
    const auto parent = [](const QString& path) {
        return QDir().mkpath(QFileInfo(path).absolutePath());
    };
    const struct {
        const char* name;
        std::function<bool(const QString&)> make;
        mode_t type;
    } kinds[] = {
        {"a folder", [](const QString& path) { return QDir().mkpath(path); }, S_IFDIR},
        {"a named pipe",
         [&](const QString& path) {
             return parent(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         },
         S_IFIFO},
        {"a link to /dev/zero",
         [&](const QString& path) { return parent(path) && QFile::link("/dev/zero", path); },
         S_IFCHR},
    };
    for (const auto& kind : kinds) {
        for (const bool signal : {false, true}) {
            SCOPED_TRACE(std::string(kind.name) + (signal ? ", SIGTERM" : ", the quit"));
            ConfigHomeGuard home;
            const QString path = TapeFile::automaticPath();
            ASSERT_TRUE(kind.make(path));
            QString told;
            std::string printed;
            {
                AppRun run;
                ASSERT_EQ(run.f.dialogs->messages.size(), 1);
                EXPECT_TRUE(run.f.dialogs->messages[0].startsWith(
                    "The paper tape file cannot be used:\n" + path + "\nis "))
                    << run.f.dialogs->messages[0].toStdString();
                run.m().setFlag(Flags::Printer, true);
                run.m().setFlag(Flags::PrinterEnable, true);
                run.type(QStringLiteral("12"));
                run.keys({Key::Enter});
                // The continuous save of the tape fails meanwhile.
                run.f.clock->advance(ContinuousSave::kDelayMs);
                printed = texts(run.m().tape.rows());
                ASSERT_FALSE(printed.empty());
                if (signal) {
                    testing::internal::CaptureStderr();
                    run.app.endUnattended(QStringLiteral("SIGTERM"));
                    told = QString::fromStdString(testing::internal::GetCapturedStderr());
                } else {
                    run.f.dialogs->answers = {0};  // Exit
                    run.quit();
                    ASSERT_FALSE(run.f.dialogs->questions.isEmpty());
                    told = run.f.dialogs->questions.last();
                }
                EXPECT_EQ(run.exitCode, 0);
            }
            const QDir folder = QFileInfo(General::PrefPath()).absoluteDir();
            const QStringList kept =
                folder.entryList({QStringLiteral("Unsaved Tape *.txt")}, QDir::Files);
            ASSERT_EQ(kept.size(), 1);
            const QString keptPath = folder.filePath(kept[0]);
            EXPECT_TRUE(told.contains("The paper tape could not be saved.")) << told.toStdString();
            EXPECT_TRUE(told.contains(keptPath)) << told.toStdString();
            EXPECT_TRUE(told.contains("APPEND")) << told.toStdString();
            TapeModel back;
            ASSERT_TRUE(TapeFile::load(back, keptPath));
            EXPECT_EQ(texts(back.rows()), printed);
            EXPECT_EQ(TestFiles::typeOf(path), kind.type);
            // The memory was saved as at any end.
            EXPECT_TRUE(savedMachine(home.path()));

            AppRun next;
            EXPECT_EQ(next.f.dialogs->messages.filter(keptPath).size(), 1)
                << next.f.dialogs->messages.join('|').toStdString();
        }
    }
}

// The configuration folder stops taking the preferences file (a folder
// stands in its place). A few seconds after the first save failed, the
// window's title says that the memory cannot be saved, once, and so does
// the window a view switch opens; the first save that succeeds says so for
// a while, and the title is its own again.
TEST(ContinuousMemory, AMemoryThatCannotBeSavedIsSaidInTheTitle) {
    ConfigHomeGuard home;
    AppRun run;
    const auto title = [&run] { return run.app.hosts().WApp()->windowTitle(); };
    const QString plain = title();
    run.type(QStringLiteral("1"));
    run.keys({Key::Enter});
    run.f.clock->advance(ContinuousSave::kDelayMs);
    ASSERT_TRUE(savedMachine(home.path()));
    ASSERT_TRUE(QFile::remove(General::PrefPath()) && QDir().mkpath(General::PrefPath()));

    run.type(QStringLiteral("2"));
    run.keys({Key::Enter});
    run.f.clock->advance(ContinuousSave::kDelayMs);
    EXPECT_EQ(title(), plain);
    run.f.clock->advance(UnsavedNotice::kAfterMs);
    // The notice first, whole in a narrow title bar, and the name kept.
    const QString unsaved = UnsavedNotice::text(UnsavedNotice::State::Unsaved) + " – " + plain;
    EXPECT_EQ(plain, "qxztk simulation");
    EXPECT_EQ(title(), unsaved);
    run.app.hosts().switchNow(HostWindow::Kind::Float);
    EXPECT_EQ(title(), unsaved);

    ASSERT_TRUE(QDir(General::PrefPath()).removeRecursively());
    run.f.clock->advance(ContinuousSave::kRunSpacingMs);
    EXPECT_EQ(title(), UnsavedNotice::text(UnsavedNotice::State::SavedAgain) + " – " + plain);
    const auto saved = savedMachine(home.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(Cell::value((**saved).calc.Stack[X]), 2.0);
    run.f.clock->advance(UnsavedNotice::kSavedAgainMs);
    EXPECT_EQ(title(), plain);
}

// Whatever keeps the memory from being written whole says so as a full disk
// does: a program longer than a file keeps, however it got there, makes no
// memory image, and a few seconds later the title says that the memory is
// not saved; once the program is short enough again, that it is saved again.
TEST(ContinuousMemory, AMemoryThatCannotBeWrittenWholeIsSaidInTheTitle) {
    ConfigHomeGuard home;
    AppRun run;
    const auto title = [&run] { return run.app.hosts().WApp()->windowTitle(); };
    const QString plain = title();
    auto& programs = run.m().calc.userMemory().Prg;
    programs.push_back(std::make_shared<ProgramClass>());
    programs.back()->Listing = QStringList(Bounds::kLines + 1, QStringLiteral("STOP"));
    run.type(QStringLiteral("7"));
    run.keys({Key::Enter});
    run.f.clock->advance(ContinuousSave::kDelayMs);
    EXPECT_EQ(title(), plain);
    run.f.clock->advance(UnsavedNotice::kAfterMs);
    EXPECT_EQ(title(), UnsavedNotice::text(UnsavedNotice::State::Unsaved) + " – " + plain);

    programs.back()->Listing.removeLast();
    run.keys({Key::Enter});
    run.f.clock->advance(ContinuousSave::kRunSpacingMs);
    EXPECT_EQ(title(), UnsavedNotice::text(UnsavedNotice::State::SavedAgain) + " – " + plain);
    const auto saved = savedMachine(home.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ((**saved).calc.userMemory().Prg.back()->Listing.size(), Bounds::kLines);
}

// A paste of 70,000 lines, in PRGM mode or into the editor's code list before
// Save To Memory, would make a program longer than a file keeps: it is
// refused, the bound named, the program left as it was, and the memory is
// saved as ever: 42 STO 05 is in the file a moment later, and the title
// never says otherwise.
TEST(ContinuousMemory, AProgramLongerThanAFileKeepsIsRefusedAndTheMemoryStaysSaved) {
    const QString listing =
        QStringLiteral("LBL \"M\"\n") + QStringList(69999, QStringLiteral("STO 01")).join('\n');
    for (const bool inEditor : {false, true}) {
        SCOPED_TRACE(inEditor ? "in the editor" : "in PRGM mode");
        ConfigHomeGuard home;
        AppRun run;
        const auto title = [&run] { return run.app.hosts().WApp()->windowTitle(); };
        const QString plain = title();
        run.f.clipboard->contents = listing;
        QString program = QStringLiteral("The program ");
        if (inEditor) {
            run.app.menuBar().item(MenuId::MPrgEditor)->trigger();
            WEditors* w = run.app.editor();
            ASSERT_TRUE(w);
            program += QStringLiteral("\"") + w->session().P()->Name + QStringLiteral("\" ");
            const int rows = w->session().codeRows().count();
            GridCursor& c = w->lbCode()->cursor();
            c.rowSel = c.rowStart = c.rowEnd = 0;
            c.colSel = c.colStart = c.colEnd = 1;
            w->lbCode()->MEditPaste_Action();
            EXPECT_EQ(w->session().codeRows().count(), rows);
            w->beSaveMem_Action(0);
            program += QStringLiteral("would have %1 lines").arg(70000 + rows);
            w->close();
        } else {
            run.keys({Key::Prgm});
            run.app.menuBar().item(MenuId::MEditPaste)->trigger();
            run.keys({Key::Prgm});
            program += QStringLiteral("would have 70000 lines");
        }
        EXPECT_EQ(
            run.f.dialogs->messages,
            QStringList{program + QStringLiteral(", a program keeps 65535.\nNothing was pasted.")});
        for (const ProgramPtr& p : run.m().calc.userMemory().Prg)
            EXPECT_LE(p->Listing.size(), 2);

        run.type(QStringLiteral("42"));
        run.keys({Key::Sto, Key::D0, Key::D5});
        run.f.clock->advance(ContinuousSave::kDelayMs);
        const auto saved = savedMachine(home.path());
        ASSERT_TRUE(saved);
        EXPECT_EQ(Cell::value((**saved).calc.MREG[5]), 42.0);
        run.f.clock->advance(UnsavedNotice::kAfterMs);
        EXPECT_EQ(title(), plain);
    }
}

// No Frame Window Mode shows no title: the notices stand on the face, in the
// bezel above the display and inside the window's shape, where the
// accessibility tree reads them too, until the memory has been saved again
// for a while.
TEST(ContinuousMemory, AFramelessWindowSaysItsNoticesOnTheFace) {
    ConfigHomeGuard home;
    // A folder in the file's place: no save takes.
    ASSERT_TRUE(QDir().mkpath(General::PrefPath()));
    AppRun run;
    run.app.hosts().switchNow(HostWindow::Kind::Box);
    HostWindow* host = run.app.hosts().WApp();
    // Where the tree reads text on the window, in the window's coordinates.
    const auto readOnFace = [host](const QString& text) -> std::optional<QRect> {
        std::function<std::optional<QRect>(QAccessibleInterface*)> find =
            [&](QAccessibleInterface* node) -> std::optional<QRect> {
            if (!node) return std::nullopt;
            if (node->role() == QAccessible::StaticText && node->text(QAccessible::Name) == text &&
                !node->state().invisible)
                return QRect(host->mapFromGlobal(node->rect().topLeft()), node->rect().size());
            for (int i = 0; i < node->childCount(); ++i)
                if (const auto found = find(node->child(i))) return found;
            return std::nullopt;
        };
        return find(QAccessible::queryAccessibleInterface(host));
    };
    const QString unsaved = UnsavedNotice::text(UnsavedNotice::State::Unsaved);
    run.type(QStringLiteral("1"));
    run.keys({Key::Enter});
    run.f.clock->advance(ContinuousSave::kDelayMs);
    EXPECT_FALSE(readOnFace(unsaved));
    run.f.clock->advance(UnsavedNotice::kAfterMs);
    const std::optional<QRect> shown = readOnFace(unsaved);
    ASSERT_TRUE(shown);
    EXPECT_EQ(host->mask().intersected(*shown), QRegion(*shown));
    EXPECT_LT(shown->bottom(), host->faceTop() + run.face().layout().display.top());

    ASSERT_TRUE(QDir(General::PrefPath()).removeRecursively());
    run.f.clock->advance(ContinuousSave::kRunSpacingMs);
    EXPECT_TRUE(readOnFace(UnsavedNotice::text(UnsavedNotice::State::SavedAgain)));
    run.f.clock->advance(UnsavedNotice::kSavedAgainMs);
    EXPECT_FALSE(readOnFace(UnsavedNotice::text(UnsavedNotice::State::SavedAgain)));
    EXPECT_FALSE(readOnFace(unsaved));
}

// The tape file's place becomes a folder while the calculator runs, and rows
// are printed: a few seconds after its save first failed the window's title
// says that the tape is not saved, and once the folder is gone, that it is
// saved again. Made a folder again, the rows printed are kept beside the
// notes at an end from outside, which the next start names.
TEST(ContinuousMemory, ATapeThatCannotBeSavedIsSaidInTheTitleAndItsRowsKept) {
    ConfigHomeGuard home;
    const QString path = TapeFile::automaticPath();
    std::string printed;
    QString told;
    {
        AppRun run;
        const auto title = [&run] { return run.app.hosts().WApp()->windowTitle(); };
        const QString plain = title();
        run.m().setFlag(Flags::Printer, true);
        run.m().setFlag(Flags::PrinterEnable, true);
        const auto print = [&run](const char* digits) {
            run.type(QString::fromLatin1(digits));
            run.keys({Key::Enter});
            run.f.clock->advance(ContinuousSave::kDelayMs);
        };
        print("1");
        ASSERT_TRUE(QFileInfo(path).isFile());
        const auto folderInItsPlace = [&path] {
            return QFile::remove(path) && QDir().mkpath(path);
        };
        ASSERT_TRUE(folderInItsPlace());

        print("2");
        EXPECT_EQ(title(), plain);
        run.f.clock->advance(UnsavedNotice::kAfterMs);
        EXPECT_EQ(title(), "Tape not saved – " + plain);

        ASSERT_TRUE(QDir(path).removeRecursively());
        run.f.clock->advance(ContinuousSave::kRunSpacingMs);
        EXPECT_EQ(title(), "Tape saved again – " + plain);
        TapeModel onDisk;
        ASSERT_TRUE(TapeFile::load(onDisk, path));
        EXPECT_EQ(texts(onDisk.rows()), texts(run.m().tape.rows()));
        run.f.clock->advance(UnsavedNotice::kSavedAgainMs);
        EXPECT_EQ(title(), plain);

        ASSERT_TRUE(folderInItsPlace());
        print("3");
        run.f.clock->advance(UnsavedNotice::kAfterMs);
        EXPECT_EQ(title(), "Tape not saved – " + plain);
        printed = texts(run.m().tape.rows());
        testing::internal::CaptureStderr();
        run.app.endUnattended(QStringLiteral("SIGTERM"));
        told = QString::fromStdString(testing::internal::GetCapturedStderr());
    }
    const QDir folder = QFileInfo(General::PrefPath()).absoluteDir();
    const QStringList kept = folder.entryList({QStringLiteral("Unsaved Tape *.txt")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = folder.filePath(kept[0]);
    EXPECT_TRUE(told.contains(keptPath)) << told.toStdString();
    TapeModel back;
    ASSERT_TRUE(TapeFile::load(back, keptPath));
    EXPECT_EQ(texts(back.rows()), printed);

    AppRun next;
    EXPECT_EQ(next.f.dialogs->messages.filter(keptPath).size(), 1)
        << next.f.dialogs->messages.join('|').toStdString();
}

namespace {

// Chooses the entry of a Select submenu whose tag is given, as the user does
// in the menu.
void chooseEntry(AppRun& run, MenuId submenu, const QString& tag) {
    QMenu* select = run.app.menuBar().menu(submenu);
    emit select->aboutToShow();
    for (QAction* a : select->actions())
        if (a->data().toString() == tag) a->trigger();
    run.f.clock->advance(10);
}

// The tags of a Select submenu's ticked entries.
QStringList tickedEntries(AppRun& run, MenuId submenu) {
    QMenu* select = run.app.menuBar().menu(submenu);
    emit select->aboutToShow();
    QStringList ticked;
    for (const QAction* a : select->actions())
        if (a->isChecked()) ticked << a->data().toString();
    return ticked;
}

}  // namespace

// GTO "M" and SST, then the editor opened on the program and left open; a
// moment later the process ends without its quit. The next start has the
// pointer where the step left it, and R/S goes on from there.
TEST(ContinuousMemory, AKillWithTheEditorOpenKeepsTheProgramPointer) {
    constexpr int kGto = 34, kSst = 35, kM = 34;  // shifted RCL; SST; M on ALPHA
    ConfigHomeGuard home;
    {
        AppRun first;
        addProgram(first.m(), 0, {"LBL\"M\"", "5", "LASTX", "10", "RTN"});
        first.keys({Key::D3, Key::Shift, kGto, Key::Alpha, kM, Key::Alpha, kSst});
        const VarsCalculator& c = first.m().calc;
        ASSERT_EQ((std::array{c.currMod, c.currPrg, c.currLine}), (std::array{0, 0, 1}));
        ASSERT_NE(first.app.showEditor(0), nullptr);
        first.f.clock->advance(ContinuousSave::kDelayMs + 10);
    }
    AppRun second;
    const VarsCalculator& c = second.m().calc;
    EXPECT_EQ((std::array{c.currMod, c.currPrg, c.currLine}), (std::array{0, 0, 1}));
    second.keys({Key::RunStop});
    second.f.clock->advance(100);
    EXPECT_FALSE(second.m().sim.bRun);
    EXPECT_EQ(Cell::value(c.Stack[X]), 10.0);
}

// The README's SQ program keyed in, then renamed in the editor and left
// there, not saved to memory; a moment later the application ends without
// its quit: killed, asked to end by a signal as a logout does, or stopped by
// an error it could not handle. The next start has the program under the
// name last saved to memory, with nothing to answer, and tells where the
// draft was kept, as a program file that the editor loads; the start after
// it tells nothing more.
TEST(ContinuousMemory, ADraftInTheEditorIsNotTheProgramAfterAnEnd) {
    enum class End { Kill, Signal, Error };
    for (const End end : {End::Kill, End::Signal, End::Error}) {
        SCOPED_TRACE(end == End::Kill ? "a kill" : end == End::Signal ? "SIGTERM" : "an error");
        ConfigHomeGuard home;
        QString committed;
        QStringList listing;
        {
            AppRun first;
            first.type(QStringLiteral("PSlAsqAScSpP"));
            ASSERT_EQ(first.m().calc.userMemory().Prg.size(), 1u);
            const ProgramClass& sq = *first.m().calc.userMemory().Prg[0];
            committed = sq.Name;
            listing = sq.Listing;
            ASSERT_TRUE(listing.value(0).contains(QStringLiteral("SQ")))
                << listing.join('|').toStdString();
            WEditors* editor = first.app.showEditor(0);
            ASSERT_NE(editor, nullptr);
            editor->efName(0)->setFocus();
            editor->efName(0)->selectAll();
            QTest::keyClicks(editor->efName(0), "SQUARE");
            ASSERT_EQ(sq.Name, "SQUARE");
            first.f.clock->advance(ContinuousSave::kDelayMs + 10);
            if (end == End::Signal) first.app.endUnattended(QStringLiteral("SIGTERM"));
            if (end == End::Error) first.app.Event_UnhandledException({QStringLiteral("a")});
        }
        {
            AppRun second;
            const auto& programs = second.m().calc.userMemory().Prg;
            ASSERT_EQ(programs.size(), 1u);
            EXPECT_EQ(programs[0]->Name, committed);
            EXPECT_EQ(programs[0]->Listing, listing);
            EXPECT_TRUE(second.f.dialogs->questions.isEmpty());
            const QStringList& messages = second.f.dialogs->messages;
            ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
            const QString told = QStringLiteral(
                "The editor's program \"SQUARE\" had changes not saved to memory. "
                "It was kept as:\n");
            const qsizetype at = messages[0].indexOf(told);
            ASSERT_GE(at, 0) << messages[0].toStdString();
            const QString kept = messages[0].mid(at + told.size()).section('\n', 0, 0);
            EXPECT_TRUE(QFileInfo(kept).fileName().startsWith("Unsaved Program "));
            const ProgramClass draft = programIn(kept);
            EXPECT_EQ(draft.Name, "SQUARE");
            // The editor's rows, as keyed: a line with no comment is its code.
            EXPECT_EQ(draft.Listing, listing);
        }
        AppRun third;
        EXPECT_TRUE(third.f.dialogs->messages.isEmpty())
            << third.f.dialogs->messages.join('|').toStdString();
        EXPECT_EQ(third.m().calc.userMemory().Prg[0]->Name, committed);
    }
}

// In the editor, and not saved to memory: a module named and given a
// program, which was never stored; or the name of a plugged module's
// program, in a module whose file lacks an ASN into its overlay or in one
// whose file holds all. A moment later the application ends without its
// quit, killed or asked to end by a signal. The next start keeps the new
// module whole as a module file, and the program's name as a program file,
// and says so; the plugged module comes back with its program under the
// name last saved, marked only when its file lacks the ASN.
TEST(ContinuousMemory, AModuleDraftIsKeptApartAfterAnEnd) {
    enum class End { Kill, Signal };
    enum class Draft { NewModule, ProgramOfAMarkedModule, ProgramOfAModule };
    for (const End end : {End::Kill, End::Signal}) {
        for (const Draft draft :
             {Draft::NewModule, Draft::ProgramOfAMarkedModule, Draft::ProgramOfAModule}) {
            SCOPED_TRACE(end == End::Kill ? "a kill" : "SIGTERM");
            SCOPED_TRACE(draft == Draft::NewModule                ? "a new module"
                         : draft == Draft::ProgramOfAMarkedModule ? "a marked module's program"
                                                                  : "a module's program");
            ConfigHomeGuard home;
            QTemporaryDir dir;
            const QString file = dir.filePath("plug.azt");
            ASSERT_EQ(writeModule(QStringLiteral("PLUG"), file), FileResult::Done);
            QStringList assigned;
            {
                AppRun first;
                if (draft == Draft::NewModule) {
                    first.type(QStringLiteral("PSlAsqAScSpP"));  // the README's SQ
                    ASSERT_EQ(first.m().calc.userMemory().Prg.size(), 1u);
                    WEditors* editor = first.app.showEditor(2);
                    ASSERT_NE(editor, nullptr);
                    editor->efName(2)->setFocus();
                    editor->efName(2)->selectAll();
                    QTest::keyClicks(editor->efName(2), "MYMOD");
                    // The Add menu's row for SQ.
                    ASSERT_TRUE(editor->session().addToModule(false, "(M0,P0)=>U0"));
                } else {
                    first.f.dialogs->files = {file};
                    first.app.menuBar().item(MenuId::MModLoad)->trigger();
                    first.f.clock->advance(10);
                    if (draft == Draft::ProgramOfAMarkedModule) {
                        chooseEntry(first, MenuId::MOvlSelect, QStringLiteral("1@0"));
                        // ASN "SIN" to 1/x.
                        first.keys({Key::Shift, Key::Xeq, Key::Alpha, 53, 24, 41, Key::Alpha, 12});
                        assigned = *first.m().sim.USERASN;
                    }
                    chooseEntry(first, MenuId::MPrgSelect, QStringLiteral("1@0"));
                    WEditors* editor = first.app.showEditor(0);
                    ASSERT_NE(editor, nullptr);
                    editor->efName(0)->setFocus();
                    editor->efName(0)->selectAll();
                    QTest::keyClicks(editor->efName(0), "RENAMED");
                    ASSERT_EQ(first.m().calc.CModules[1]->Prg[0]->Name, "RENAMED");
                }
                first.f.clock->advance(ContinuousSave::kDelayMs + 10);
                if (end == End::Signal) first.app.endUnattended(QStringLiteral("SIGTERM"));
            }
            AppRun second;
            const Machine& m = second.m();
            const QStringList& messages = second.f.dialogs->messages;
            ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
            EXPECT_TRUE(second.f.dialogs->questions.isEmpty());
            if (draft == Draft::NewModule) {
                EXPECT_EQ(m.calc.CModules.size(), 1u);
                const QString kept = keptPath(
                    messages,
                    "The editor's module \"MYMOD\" had changes not saved to memory. It was kept "
                    "as:\n");
                ASSERT_FALSE(kept.isEmpty()) << messages[0].toStdString();
                EXPECT_TRUE(QFileInfo(kept).fileName().startsWith("Unsaved Module "));
                const ModuleClass module = moduleIn(kept);
                EXPECT_EQ(module.Name, "MYMOD");
                ASSERT_EQ(module.Prg.size(), 1u);
                EXPECT_TRUE(module.Prg[0]->Listing.value(0).contains("SQ"));
                continue;
            }
            const QString kept = keptPath(
                messages,
                "The editor's program \"RENAMED\" had changes not saved to memory. It was kept "
                "as:\n");
            ASSERT_FALSE(kept.isEmpty()) << messages[0].toStdString();
            EXPECT_EQ(programIn(kept).Name, "RENAMED");
            if (end == End::Kill) {
                EXPECT_TRUE(messages[0].contains("The memory holds what was last saved to it."));
            }
            // A signal keeps a module whose file lacks something as a file of
            // its own too: as last saved to memory.
            const QString keptModule = keptPath(
                messages,
                "The application module \"PLUG\" had changes not saved to its file. It was kept "
                "as:\n");
            EXPECT_EQ(!keptModule.isEmpty(),
                      end == End::Signal && draft == Draft::ProgramOfAMarkedModule)
                << messages[0].toStdString();
            if (!keptModule.isEmpty()) {
                EXPECT_EQ(moduleIn(keptModule).Prg[0]->Name, "AREA");
            }
            ASSERT_EQ(m.calc.CModules.size(), 2u);
            const ModuleClass& plug = *m.calc.CModules[1];
            EXPECT_EQ(plug.Prg[0]->Name, "AREA");
            EXPECT_EQ(plug.NeedSave, draft == Draft::ProgramOfAMarkedModule);
            if (draft == Draft::ProgramOfAMarkedModule) {
                EXPECT_EQ(*plug.Ovl[0]->ASN, assigned);
            }
        }
    }
}

// A module that the continuous memory kept with its changes holds the program
// pointer, and a module read from its file was plugged in after it; the
// process is killed a moment later. The next start plugs both in, in that
// order, the kept one marked, with the pointer on its program, which Select
// Program ticks: a module whose file was moved away after an ASN into its
// overlay, or a copy made in the editor that never had a file.
TEST(ContinuousMemory, TheProgramPointerComesBackWithTheModuleThatHoldsIt) {
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "a copy that never had a file" : "its file moved away");
        ConfigHomeGuard home;
        QTemporaryDir dir;
        const QString plug = dir.filePath("plug.azt");
        const QString after = dir.filePath("after.azt");
        ASSERT_EQ(writeModule(QStringLiteral("PLUG"), plug), FileResult::Done);
        ASSERT_EQ(writeModule(QStringLiteral("AFTER"), after), FileResult::Done);
        QStringList names;
        std::array<int, 3> pointer{};
        {
            AppRun first;
            first.f.dialogs->files = {plug};
            first.app.menuBar().item(MenuId::MModLoad)->trigger();
            first.f.clock->advance(10);
            if (copy) {
                WEditors* editor = first.app.showEditor(2);
                ASSERT_NE(editor, nullptr);
                first.f.dialogs->answers = {1, 1, 1};  // Discard, each time
                editor->beDuplicate_Action(2);
                editor->beSaveMem_Action(2);
                editor->BuClose_Action();
            } else {
                chooseEntry(first, MenuId::MOvlSelect, QStringLiteral("1@0"));
                // ASN "SIN" to 1/x.
                first.keys({Key::Shift, Key::Xeq, Key::Alpha, 53, 24, 41, Key::Alpha, 12});
            }
            first.f.dialogs->files = {after};
            first.app.menuBar().item(MenuId::MModLoad)->trigger();
            first.f.clock->advance(10);
            const auto& modules = first.m().calc.CModules;
            const int held = copy ? 2 : 1;
            ASSERT_EQ(modules.size(), copy ? 4u : 3u);
            ASSERT_TRUE(modules[size_t(held)]->NeedSave);
            ASSERT_EQ(modules[size_t(held)]->FilePath.isEmpty(), copy);
            chooseEntry(first, MenuId::MPrgSelect, QStringLiteral("%1@1").arg(held));
            const VarsCalculator& c = first.m().calc;
            pointer = {c.currMod, c.currPrg, c.currLine};
            ASSERT_EQ(pointer[0], held);
            for (const ModulePtr& module : modules)
                names << module->Name;
            first.f.clock->advance(2000);
        }
        if (!copy) {
            ASSERT_TRUE(QFile::rename(plug, dir.filePath("moved.azt")));
        }
        AppRun second;
        EXPECT_TRUE(second.f.dialogs->messages.isEmpty())
            << second.f.dialogs->messages.join('|').toStdString();
        QStringList namesAfter;
        for (const ModulePtr& module : second.m().calc.CModules)
            namesAfter << module->Name;
        EXPECT_EQ(namesAfter, names);
        const VarsCalculator& c = second.m().calc;
        EXPECT_EQ((std::array{c.currMod, c.currPrg, c.currLine}), pointer);
        EXPECT_TRUE(c.CModules[size_t(pointer[0])]->NeedSave);
        EXPECT_EQ(tickedEntries(second, MenuId::MPrgSelect),
                  QStringList{QStringLiteral("%1@1").arg(pointer[0])});
    }
}

// The preferences file and the tape file cannot be read whole (cut inside
// their last record and their last row) and their folder is read-only at
// the start, so neither can be kept aside: the start says so, and that each
// is left as it is. The folder can be written again a moment later; no save
// of that run replaces either file, and the quit keeps the memory and the
// rows printed elsewhere. The next start keeps both aside and says so.
TEST(ContinuousMemory, ADamagedFileThatCouldNotBeKeptAsideIsNeverSavedOverByThatRun) {
    const QByteArray saved = preferencesOfAQuitWithSevenInR05();
    ConfigHomeGuard home;
    const HomeFolderGuard data("XDG_DATA_HOME", QString());
    const QString prefs = General::PrefPath();
    const QString tape = TapeFile::automaticPath();
    const QByteArray damagedPrefs = saved.chopped(1);
    const QByteArray damagedTape = "QX-ZTK Paper Tape\nd\nNumber of Lines =\t1Lines\nA\t1\nx\t5.0";
    ASSERT_TRUE(TestFiles::write(prefs, damagedPrefs));
    ASSERT_TRUE(TestFiles::write(tape, damagedTape));
    const QDir folder = QFileInfo(prefs).absoluteDir();
    const QString leftAsItIs =
        QStringLiteral("It is left as it is: nothing is saved over it while the calculator runs.");
    {
        std::optional<ReadOnlyFolder> locked(std::in_place, folder.path());
        if (!locked->ready()) GTEST_SKIP() << "no read-only folder here: " << locked->error();
        AppRun run;
        const QStringList& told = run.f.dialogs->messages;
        ASSERT_EQ(told.size(), 2) << told.join('|').toStdString();
        EXPECT_TRUE(
            told[0].contains("The file could not be kept aside:\n" + prefs + "\n" + leftAsItIs))
            << told[0].toStdString();
        EXPECT_TRUE(told[1].startsWith("The paper tape file could not be read, nor kept aside:\n" +
                                       tape + "\n" + leftAsItIs))
            << told[1].toStdString();
        EXPECT_EQ(Cell::value(run.m().calc.MREG[5]), 7.0);

        locked.reset();
        run.type(QStringLiteral("5\r"));
        run.m().tape.append(QStringLiteral("PRINTED LAST"), QStringLiteral("***"));
        run.f.clock->advance(3 * ContinuousSave::kDelayMs);
        EXPECT_EQ(TestFiles::read(prefs), damagedPrefs);
        EXPECT_EQ(TestFiles::read(tape), damagedTape);
        run.f.dialogs->answers = {0};  // Exit
        run.quit();
        EXPECT_EQ(run.exitCode, 0);
    }
    EXPECT_EQ(TestFiles::read(prefs), damagedPrefs);
    EXPECT_EQ(TestFiles::read(tape), damagedTape);
    EXPECT_EQ(folder.entryList({"*.damaged-*"}, QDir::Files), QStringList());

    AppRun next;
    const QStringList& told = next.f.dialogs->messages;
    ASSERT_EQ(told.size(), 3) << told.join('|').toStdString();
    EXPECT_TRUE(told[2].contains("Unsaved Memory ") && told[2].contains("Unsaved Tape "))
        << told[2].toStdString();
    for (const auto& [path, bytes] : {std::pair{prefs, damagedPrefs}, {tape, damagedTape}}) {
        const QStringList copies =
            folder.entryList({QFileInfo(path).fileName() + ".damaged-*"}, QDir::Files);
        ASSERT_EQ(copies.size(), 1) << path.toStdString();
        EXPECT_EQ(TestFiles::read(folder.filePath(copies[0])), bytes);
    }
}

// A preferences file the start cannot read (its permissions) is said at the
// start, for what it is, and left as it was through the run and its quit:
// the continuous saves and the quit's save do not replace it, and the quit
// keeps the memory beside it as a memory file. Root reads whatever the
// permissions say, so the test lowers the capabilities that let it.
TEST(ContinuousMemory, APreferencesFileThatCannotBeReadIsLeftAsItWas) {
    const QByteArray saved = preferencesOfAQuitWithSevenInR05();
    ConfigHomeGuard home;
    const QString path = General::PrefPath();
    ASSERT_TRUE(TestFiles::write(path, saved));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0), 0);
    {
        PermissionsBind bind;
        if (!bind.ready()) GTEST_SKIP() << "permissions do not bind here";
        AppRun run;
        ASSERT_EQ(run.f.dialogs->messages.size(), 1);
        EXPECT_TRUE(run.f.dialogs->messages[0].startsWith(
            "Can't Load preferences !\nThe preferences file cannot be read (Permission denied)"))
            << run.f.dialogs->messages[0].toStdString();
        EXPECT_EQ(run.m().calc.MREG[5], Cell::zero());
        run.type(QStringLiteral("5\r"));
        run.f.clock->advance(3 * ContinuousSave::kDelayMs);
        run.f.dialogs->answers = {0, 0};  // Exit, then OK
        run.quit();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.f.dialogs->messages.filter("Can't save preferences !").size() == 1)
            << run.f.dialogs->messages.join('|').toStdString();
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(TestFiles::read(path), saved);
    const QDir folder = QFileInfo(path).absolutePath();
    EXPECT_EQ(folder.entryList({"*.damaged-*"}, QDir::Files), QStringList());
    EXPECT_EQ(folder.entryList({"Unsaved Memory *"}, QDir::Files).size(), 1);
}
