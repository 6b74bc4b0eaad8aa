#include "controls/ExpandLB.h"
#include "controls/SdEditField.h"
#include "core/BinaryCodec.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/MemFile.h"
#include "core/Preferences.h"
#include "core/RecordIO.h"
#include "editor/WEditors.h"
#include "printer/cTape.h"
#include "printer/model/TapeFile.h"
#include "shell/StartedApp.h"
#include "support/ConfigHomeGuard.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <optional>

// A request to end from outside (a signal, the session's end) where no one
// may be there to answer: the application asks nothing, saves what it saves
// at a quit, commits nothing, keeps what it could not save as usual in files
// of their own and tells the next start. The tests of the signals run the
// application itself, as a child process.

namespace {

// The flags but those that belong to the moment, which no file keeps.
std::array<bool, Flags::kCount> lasting(std::array<bool, Flags::kCount> flags) {
    for (int f : Flags::kTransient)
        flags[size_t(f)] = false;
    return flags;
}

struct UnattendedEndTest : StartedApp {
    // The kept files, by name.
    QStringList kept() const {
        QStringList files = QDir(notesDir.path()).entryList(QDir::Files, QDir::Name);
        files.removeAll(QString::fromLatin1(EndNotes::kFileName));
        return files;
    }
    QString path(const QString& file) const { return notesDir.filePath(file); }
    QString notes() const { return EndNotes({notesDir.path()}).pending(); }

    template <typename Record>
    static Record read(const QString& path, QString (*reader)(BinaryCodec&, Record&)) {
        Record record;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        BinaryCodec in(&file);
        EXPECT_EQ(reader(in, record), QString()) << path.toStdString();
        return record;
    }
};

// The quit sequence waits on the editor's question when the signal comes.
TEST_F(UnattendedEndTest, ARequestWithAQuestionOpenEndsAtOnceKeepingWhatIsNotCommitted) {
    addCurrentProgram(m(), {withComment(QStringLiteral("LBL\"A\""), QString())});
    m().calc.userMemory().Prg[0]->Name = QStringLiteral("A");
    auto tools = std::make_shared<ModuleClass>();
    tools->Name = QStringLiteral("Tools");
    tools->NeedSave = true;
    m().calc.CModules.push_back(tools);
    const QStringList committed = m().calc.userMemory().Prg[0]->Listing;

    choose(MenuId::MPrgEditor);
    WEditors* editor = app->editor();
    ASSERT_NE(editor, nullptr);
    // A code row typed over, not saved to memory.
    ExpandLB* code = editor->lbCode();
    code->setFocus();
    code->cursor().rowSel = 0;
    code->cursor().colSel = 1;
    code->cursor().SecondClick = true;
    code->DrawMe();
    ASSERT_TRUE(code->isEditing());
    QTest::keyClicks(code->cellEditor(), "STO 05");

    calls.clear();
    f.dialogs->whileOpen = [this] {
        f.dialogs->whileOpen = nullptr;
        app->endUnattended(QStringLiteral("SIGTERM"));
    };
    testing::internal::CaptureStderr();
    app->MFileQuit_Action();
    f.clock->advance(10);
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());

    // Only the question that was open; the memory and the tape saved, the
    // application ended.
    EXPECT_EQ(f.dialogs->questions, QStringList({"Do you want to save changes to Program\nA ?"}));
    EXPECT_TRUE(f.dialogs->messages.isEmpty());
    EXPECT_EQ(calls, QStringList({"prefSave", "tapeSave"}));
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(app->quitting());
    // Nothing committed.
    EXPECT_EQ(m().calc.userMemory().Prg[0]->Listing, committed);
    EXPECT_TRUE(tools->NeedSave);

    // The program with its rows and the module, each in a file the editor
    // loads.
    const QStringList files = kept();
    ASSERT_EQ(files.size(), 2) << files.join(", ").toStdString();
    EXPECT_TRUE(files[0].startsWith("Unsaved Module ") && files[0].endsWith(".azt"))
        << files[0].toStdString();
    EXPECT_TRUE(files[1].startsWith("Unsaved Program ") && files[1].endsWith(".pzt"))
        << files[1].toStdString();
    const ProgramClass program = read<ProgramClass>(path(files[1]), RecordIO::readProgram);
    EXPECT_EQ(program.Name, "A");
    EXPECT_EQ(program.Listing, QStringList({withComment("STO 05", QString())}));
    const ModuleClass module = read<ModuleClass>(path(files[0]), RecordIO::readModule);
    EXPECT_EQ(module.Name, "Tools");

    // Told on standard error and noted for the next start, each path named.
    const QString noted = notes();
    EXPECT_TRUE(noted.startsWith("The application was ended by SIGTERM")) << noted.toStdString();
    for (const QString& file : files)
        EXPECT_TRUE(noted.contains(path(file))) << noted.toStdString();
    EXPECT_TRUE(err.contains(noted)) << err.toStdString();

    // A second request, once ending, changes nothing.
    app->endUnattended(QStringLiteral("SIGHUP"));
    EXPECT_EQ(calls, QStringList({"prefSave", "tapeSave"}));
    EXPECT_EQ(notes(), noted);
    EXPECT_EQ(kept(), files);
}

TEST_F(UnattendedEndTest, SavesThatFailAreToldOnStandardErrorAndAtTheNextStart) {
    // The tape compared with its file is the test's own.
    const ConfigHomeGuard home;
    prefSaves = false;
    tapeSaves = false;
    m().tape.append(QStringLiteral("12.5"), QStringLiteral("***"));
    testing::internal::CaptureStderr();
    app->endUnattended(QStringLiteral("the end of the desktop session"));
    const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(f.dialogs->messages.isEmpty());
    const QString noted = notes();
    EXPECT_TRUE(noted.contains("The continuous memory could not be saved.")) << noted.toStdString();
    EXPECT_TRUE(noted.contains("The paper tape could not be saved.")) << noted.toStdString();
    EXPECT_TRUE(err.contains(noted)) << err.toStdString();

    // A start ended while the notes show (before the user's state is all
    // there) saves nothing, shows no window and keeps the notes.
    calls.clear();
    FakeServices interrupted;
    interrupted.dialogs->whileOpen = [this] { app->endUnattended(QStringLiteral("SIGTERM")); };
    start(interrupted);
    EXPECT_EQ(interrupted.dialogs->messages, QStringList({noted}));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(app->hosts().WApp(), nullptr);
    EXPECT_EQ(notes(), noted);

    // The next start shows them once, before its window.
    FakeServices next;
    next.dialogs->whileOpen = [this] { EXPECT_EQ(app->hosts().WApp(), nullptr); };
    start(next);
    EXPECT_EQ(next.dialogs->messages, QStringList({noted}));
    EXPECT_NE(app->hosts().WApp(), nullptr);
    EXPECT_TRUE(notes().isEmpty());
}

// The memory that could not be saved (a configuration folder that cannot be
// written) goes where the notes go, as a memory file: the notes name it, and
// File > Load Memory File, which opens there the first time after them,
// brings the memory back.
TEST_F(UnattendedEndTest, AMemoryThatCannotBeSavedIsKeptAsAMemoryFile) {
    const ConfigHomeGuard home;
    prefSaves = false;
    tapeSaves = false;
    addCurrentProgram(m(), {withComment(QStringLiteral("LBL\"A\""), QString())});
    m().calc.MREG[5] = Cell::number(12.5);
    m().calc.Stack[VarsCalculator::X] = Cell::number(42);
    m().calc.AlphaReg = QStringLiteral("HELLO");
    const QStringList program = m().calc.userMemory().Prg[0]->Listing;
    testing::internal::CaptureStderr();
    app->endUnattended(QStringLiteral("SIGTERM"));
    testing::internal::GetCapturedStderr();

    const QStringList files = kept();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("Unsaved Memory ") && files[0].endsWith(".mzt"))
        << files[0].toStdString();
    const QString noted = notes();
    EXPECT_TRUE(noted.contains("The continuous memory could not be saved")) << noted.toStdString();
    EXPECT_TRUE(noted.contains("It was kept as:\n" + path(files[0]))) << noted.toStdString();
    EXPECT_TRUE(noted.contains("Load Memory File")) << noted.toStdString();
    // The tape was never used: nothing of it is lost.
    EXPECT_FALSE(noted.contains("paper tape")) << noted.toStdString();
    EXPECT_FALSE(noted.contains("Load From File")) << noted.toStdString();

    FakeServices next;
    start(next);
    ASSERT_EQ(next.dialogs->messages, QStringList({noted}));
    EXPECT_TRUE(m().calc.userMemory().Prg.empty());
    next.dialogs->files = {path(files[0])};
    choose(MenuId::MFileLoadMem);
    EXPECT_EQ(next.dialogs->openFolders, QStringList({notesDir.path()}));
    EXPECT_EQ(Cell::value(m().calc.MREG[5]), 12.5);
    EXPECT_EQ(Cell::value(m().calc.Stack[VarsCalculator::X]), 42.0);
    EXPECT_EQ(m().calc.AlphaReg, "HELLO");
    ASSERT_EQ(m().calc.userMemory().Prg.size(), 1u);
    EXPECT_EQ(m().calc.userMemory().Prg[0]->Listing, program);
}

// The preferences cannot be written at the end (their folder became
// unwritable), after the continuous save wrote them: what their file holds is
// not lost. With nothing changed since, there is nothing to tell and nothing
// to keep. A change of the memory since (a flag and a USER key assignment
// among it) is told, and the memory kept as a memory file that Load Memory
// File brings back whole, flags and assignments with it; a window place
// changed since is told, and nothing kept, as a memory file would not hold
// it.
TEST_F(UnattendedEndTest, AnEndNamesOnlyWhatThePreferencesFileLacks) {
    const ConfigHomeGuard home;
    enum class Lost { Nothing, Settings, Memory };
    struct Row {
        const char* name;
        bool saved;
        std::function<void(UnattendedEndTest&)> since;
        Lost lost;
    };
    const Row rows[] = {
        {"nothing changed since the last save", true, {}, Lost::Nothing},
        {"no file", false, {}, Lost::Memory},
        {"a register stored since", true,
         [](UnattendedEndTest& t) {
             press(t.m(), {Key::Sto, Key::D0, Key::D5});
         },
         Lost::Memory},
        {"a program line keyed since", true,
         [](UnattendedEndTest& t) {
             press(t.m(), {Key::Prgm, Key::Shift, Key::Sto, Key::Alpha, 11, Key::Alpha, Key::Prgm});
         },
         Lost::Memory},
        {"SCI 3 since", true,
         [](UnattendedEndTest& t) {
             press(t.m(), {Key::Shift, Key::D2, Key::D3});
         },
         Lost::Memory},
        {"SF 05 since", true,
         [](UnattendedEndTest& t) {
             press(t.m(), {Key::Shift, Key::D7, Key::D0, Key::D5});
         },
         Lost::Memory},
        {"SIN assigned to LOG since", true,
         [](UnattendedEndTest& t) {
             press(t.m(), {Key::Shift, Key::Xeq, Key::Alpha, Key::D8, 24, Key::Enter, Key::Alpha,
                           Key::Log});
         },
         Lost::Memory},
        {"the window moved since", true,
         [](UnattendedEndTest& t) { t.app->settings().WCoord[0] += 40; }, Lost::Settings},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(General::PrefPath());
        FakeServices services;
        start(services);
        prefLost = General::PrefLost;
        prefSaves = false;
        press(m(), {Key::D4, Key::D2, Key::Enter});
        if (row.saved) {
            ASSERT_TRUE(General::PrefStore(m(), General::PrefImage(m(), app->settings())));
        }
        if (row.since) row.since(*this);
        services.clock->advance(10);
        testing::internal::CaptureStderr();
        app->endUnattended(QStringLiteral("SIGTERM"));
        const QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
        const QString noted = notes();
        const QStringList files = kept();
        switch (row.lost) {
            case Lost::Nothing:
                EXPECT_TRUE(noted.isEmpty()) << noted.toStdString();
                EXPECT_TRUE(err.isEmpty()) << err.toStdString();
                EXPECT_TRUE(files.isEmpty());
                break;
            case Lost::Settings:
                EXPECT_TRUE(noted.contains("The preferences could not be saved"))
                    << noted.toStdString();
                EXPECT_FALSE(noted.contains("memory could not be saved")) << noted.toStdString();
                EXPECT_TRUE(files.isEmpty());
                break;
            case Lost::Memory:
                EXPECT_TRUE(noted.contains("The continuous memory could not be saved"))
                    << noted.toStdString();
                ASSERT_EQ(files.size(), 1);
                EXPECT_TRUE(files[0].startsWith("Unsaved Memory ")) << files[0].toStdString();
                EXPECT_TRUE(noted.contains(path(files[0]))) << noted.toStdString();
                {
                    TestMachine loaded;
                    ASSERT_TRUE(General::LoadMemFile(*loaded, path(files[0])));
                    EXPECT_EQ(lasting(loaded->calc.Flag), lasting(m().calc.Flag));
                    EXPECT_EQ(*loaded->sim.USERASN, *m().sim.USERASN);
                    EXPECT_EQ(loaded->calc.MREG, m().calc.MREG);
                }
                break;
        }
        EndNotes({notesDir.path()}).forget();
        for (const QString& file : files)
            QFile::remove(path(file));
    }
}

// A tape that cannot be saved is named in the notes only when rows are lost
// with it: not when it was never used, nor when its file holds it as it is.
// The rows lost are kept beside the notes as a tape file: those its file
// lacks when the tape only grew since, else the whole tape.
TEST_F(UnattendedEndTest, ATapeThatCannotBeSavedIsNamedOnlyWhenRowsAreLost) {
    const ConfigHomeGuard home;
    enum class File { None, Same, Older, Replaced };
    struct Row {
        const char* name;
        int rows;
        File file;
        bool told;
        QStringList kept;  // the left cells of the rows kept
    };
    const Row rows[] = {
        {"never used", 0, File::None, false, {}},
        {"as its file holds it", 2, File::Same, false, {}},
        {"with a row its file lacks", 2, File::Older, true, {"1"}},
        {"with no file", 1, File::None, true, {"0"}},
        {"cleared and printed on since", 2, File::Replaced, true, {"7", "8"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(TapeFile::automaticPath());
        FakeServices services;
        start(services);
        tapeSaves = false;
        for (int i = 0; i < row.rows; ++i)
            m().tape.append(QString::number(i), QStringLiteral("***"));
        if (row.file != File::None) {
            ASSERT_TRUE(TapeFile::save(m().tape, TapeFile::automaticPath(), true));
        }
        if (row.file == File::Older) m().tape.append(QStringLiteral("1"), QStringLiteral("+"));
        if (row.file == File::Replaced) {
            m().tape.clear();
            m().tape.append(QStringLiteral("7"), QStringLiteral("***"));
            m().tape.append(QStringLiteral("8"), QStringLiteral("***"));
        }
        testing::internal::CaptureStderr();
        app->endUnattended(QStringLiteral("SIGTERM"));
        testing::internal::GetCapturedStderr();
        const QString noted = notes();
        EXPECT_EQ(noted.contains("The paper tape could not be saved."), row.told)
            << noted.toStdString();
        const QStringList files = kept();
        if (row.kept.isEmpty()) {
            EXPECT_TRUE(files.isEmpty()) << files.join(", ").toStdString();
        } else {
            ASSERT_EQ(files.size(), 1);
            EXPECT_TRUE(files[0].startsWith("Unsaved Tape ") && files[0].endsWith(".txt"))
                << files[0].toStdString();
            EXPECT_TRUE(noted.contains(path(files[0]))) << noted.toStdString();
            QFile file(path(files[0]));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const TapeFile::Contents contents = TapeFile::read(file);
            EXPECT_FALSE(contents.damaged);
            ASSERT_TRUE(contents.rows);
            QStringList lefts;
            for (const TapeModel::Row& r : *contents.rows)
                lefts << r.left;
            EXPECT_EQ(lefts, row.kept);
            QFile::remove(path(files[0]));
        }
        EndNotes({notesDir.path()}).forget();
    }
}

// The rows kept are named in the notes with the tape's button that reads
// them: at the next start, APPEND's chooser opens where they were kept, the
// first time, and brings them back onto the tape.
TEST_F(UnattendedEndTest, RowsLostWithTheTapeComeBackThroughAppend) {
    const ConfigHomeGuard home;
    tapeSaves = false;
    m().tape.append(QStringLiteral("12.5"), QStringLiteral("***"));
    m().tape.append(QString(), QStringLiteral("X=12.5"));
    testing::internal::CaptureStderr();
    app->endUnattended(QStringLiteral("SIGTERM"));
    testing::internal::GetCapturedStderr();
    const QStringList files = kept();
    ASSERT_EQ(files.size(), 1);
    const QString noted = notes();
    EXPECT_TRUE(noted.contains("were kept as:\n" + path(files[0]))) << noted.toStdString();
    EXPECT_TRUE(noted.contains("APPEND")) << noted.toStdString();

    FakeServices next;
    start(next);
    ASSERT_EQ(next.dialogs->messages, QStringList({noted}));
    ASSERT_EQ(m().tape.rowCount(), 0);
    choose(MenuId::MViewPrinter);
    cTape* tape = face()->cPaperTape();
    ASSERT_NE(tape, nullptr);
    next.dialogs->files = {path(files[0])};
    tape->buTape_MouseUp(2);
    EXPECT_EQ(next.dialogs->openFolders, QStringList({notesDir.path()}));
    ASSERT_EQ(m().tape.rowCount(), 2);
    EXPECT_EQ(m().tape.rows()[0].left, "12.5");
    EXPECT_EQ(m().tape.rows()[1].right, "X=12.5");
}

// The notes of the next start name a file kept in the configuration folder,
// which the user may never see: the editor's Load From File opens there the
// first time after them, and where the chooser likes from then on.
TEST_F(UnattendedEndTest, TheFirstLoadFromFileAfterTheNotesOpensWhereTheFilesWereKept) {
    addCurrentProgram(m(), {withComment(QStringLiteral("LBL\"A\""), QString())});
    m().calc.userMemory().Prg[0]->Name = QStringLiteral("A");
    choose(MenuId::MPrgEditor);
    ASSERT_NE(app->editor(), nullptr);
    QTest::keyClicks(app->editor()->efName(0), "B");
    testing::internal::CaptureStderr();
    app->endUnattended(QStringLiteral("SIGTERM"));
    testing::internal::GetCapturedStderr();
    const QStringList files = kept();
    ASSERT_EQ(files.size(), 1);

    FakeServices next;
    start(next);
    ASSERT_EQ(next.dialogs->messages.size(), 1);
    EXPECT_TRUE(next.dialogs->messages[0].contains(path(files[0])));
    choose(MenuId::MPrgEditor);
    WEditors* editor = app->editor();
    ASSERT_NE(editor, nullptr);
    next.dialogs->answers = {1, 1};  // Discard, should the page ask
    next.dialogs->files = {path(files[0])};
    editor->beLoad_Action(0);
    EXPECT_EQ(next.dialogs->openFolders, QStringList({notesDir.path()}));
    EXPECT_EQ(editor->session().P()->Name, "AB");
    editor->beLoad_Action(0);
    EXPECT_EQ(next.dialogs->openFolders, QStringList({notesDir.path(), QString()}));
}

// With everything saved and nothing uncommitted there is nothing to tell.
// Return typed on the keyboard a moment before the signal: its release, due
// 100 ms after the press, acts before the calculator is switched off, and
// the memory saved holds the ENTER.
TEST_F(UnattendedEndTest, AKeyTypedAMomentBeforeTheEndActsFirst) {
    press(m(), {Key::D4, Key::D2});
    Calculator::Event_KeyDown(m(), QStringLiteral("\r"), false);
    ASSERT_GE(m().sim.KeyUpIndex, 0);
    std::optional<double> savedY;
    prefLost = [&savedY](const Machine& saved, const WorkbenchSettings&) {
        savedY = Cell::value(saved.calc.Stack[VarsCalculator::Y]);
        return General::PrefLoss::None;
    };
    prefSaves = false;
    testing::internal::CaptureStderr();
    app->endUnattended(QStringLiteral("SIGTERM"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(Cell::value(m().calc.Stack[VarsCalculator::X]), 42.0);
    EXPECT_EQ(Cell::value(m().calc.Stack[VarsCalculator::Y]), 42.0);
    EXPECT_EQ(savedY, 42.0);
}

// A start after an end plugs the module in again with the changes its file
// lacks, so a second end finds them still unsaved: the file the first end
// kept is named again, not written twice.
TEST_F(UnattendedEndTest, AModuleStillUnsavedAtASecondEndIsKeptOnce) {
    const auto plugChanged = [this] {
        auto tools = std::make_shared<ModuleClass>();
        tools->Name = QStringLiteral("Tools");
        tools->Prg = {std::make_shared<ProgramClass>()};
        tools->Prg[0]->Listing = {QStringLiteral("LBL\"T\"")};
        tools->NeedSave = true;
        m().calc.CModules.push_back(tools);
    };
    const auto endBySignal = [this] {
        testing::internal::CaptureStderr();
        app->endUnattended(QStringLiteral("SIGTERM"));
        testing::internal::GetCapturedStderr();
    };
    plugChanged();
    endBySignal();
    const QStringList first = kept();
    ASSERT_EQ(first.size(), 1) << first.join(", ").toStdString();
    // The next start shows the note, and plugs the module in with its changes.
    EndNotes({notesDir.path()}).forget();
    FakeServices next;
    start(next);
    plugChanged();
    endBySignal();
    EXPECT_EQ(kept(), first);
    const QString noted = notes();
    EXPECT_TRUE(noted.contains(path(first[0]))) << noted.toStdString();
}

TEST_F(UnattendedEndTest, AnEndWithNothingLeftOverLeavesNoNotes) {
    testing::internal::CaptureStderr();
    app->endUnattended(QStringLiteral("SIGINT"));
    EXPECT_TRUE(testing::internal::GetCapturedStderr().empty());
    EXPECT_EQ(calls, QStringList({"prefSave", "tapeSave"}));
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_TRUE(kept().isEmpty());
}

}  // namespace
