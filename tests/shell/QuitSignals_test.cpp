#include "shell/QuitSignals.h"
#include "core/Cell.h"
#include "core/EndNotes.h"
#include "core/KeyTable.h"
#include "core/MemFile.h"
#include "core/ProgramClass.h"
#include "printer/model/TapeFile.h"
#include "shell/ChildApp.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>

namespace {

// The tape file at path reads whole, and one of its rows holds text.
::testing::AssertionResult holdsRow(const QString& path, const QString& text) {
    TapeModel tape;
    if (!TapeFile::load(tape, path)) return ::testing::AssertionFailure() << "not read";
    QStringList cells;
    for (const TapeModel::Row& row : tape.rows())
        cells << row.left + QLatin1Char('|') + row.right;
    if (cells.join(QLatin1Char(' ')).contains(text)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << cells.join(QLatin1Char(' ')).toStdString();
}

// The handler each signal has now.
void (*handlerOf(int signal))(int) {
    struct sigaction now {};
    ::sigaction(signal, nullptr, &now);
    return now.sa_handler;
}

}  // namespace

TEST(QuitSignals, EachSignalReachesTheEventLoopOnceListenedTo) {
    {
        QuitSignals quitSignals;
        QList<int> received;
        QObject::connect(&quitSignals, &QuitSignals::received,
                         [&received](int signal) { received << signal; });
        // A signal that comes before the application is up waits for it.
        ASSERT_EQ(::raise(SIGTERM), 0);
        QTest::qWait(20);
        EXPECT_TRUE(received.isEmpty());

        quitSignals.listen();
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 1; }, 5000));
        for (int signal : {SIGINT, SIGHUP})
            ASSERT_EQ(::raise(signal), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 3; }, 5000));
        EXPECT_EQ(received, QList<int>({SIGTERM, SIGINT, SIGHUP}));

        // Released, a signal ends the process again.
        quitSignals.release();
        for (int signal : QuitSignals::kSignals)
            EXPECT_EQ(handlerOf(signal), SIG_DFL) << signal;
    }
    // Gone, it leaves the signals to their default treatment.
    for (int signal : QuitSignals::kSignals)
        EXPECT_EQ(handlerOf(signal), SIG_DFL) << signal;
}

// The application itself, in a child process on a fresh configuration
// folder: a user types 42 and ENTER, then the signal comes. The change is
// saved, and the process ended by itself.
TEST(QuitSignals, TheApplicationSavesTheContinuousMemoryOnEachSignal) {
    for (int signal : QuitSignals::kSignals) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        ChildApp app(home.path(), QStringLiteral("42\r"));
        ASSERT_TRUE(app.typed()) << signal << app.errors().toStdString();
        ASSERT_TRUE(app.signal(signal));
        EXPECT_TRUE(app.endsWithin(60000)) << signal << app.errors().toStdString();

        const auto saved = savedMachine(home.path());
        ASSERT_TRUE(saved) << signal;
        EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::X]), 42.0) << signal;
        EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::Y]), 42.0) << signal;
    }
}

// The editor's question is open, over a code row typed and not saved to
// memory, when the signal comes: no one answers, and the application ends
// at once all the same. The memory is saved without the row, which is kept
// in a program file of the configuration folder; the next start says where.
TEST(QuitSignals, ASignalWithTheEditorsQuestionOpenEndsAtOnceKeepingTheRow) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    {
        ChildApp app(home.path(),
                     QStringLiteral("42\r{menu:Programs/Show Editor}{focus:lbCode}"
                                    "{Enter}STO 05{Return}{focus:BuClose}{Space}{box}"));
        ASSERT_TRUE(app.typed()) << app.errors().toStdString();
        ASSERT_TRUE(app.out.contains("box: Do you want to save changes to Program"))
            << app.out.data();
        QElapsedTimer clock;
        clock.start();
        ASSERT_TRUE(app.signal(SIGTERM));
        EXPECT_TRUE(app.endsWithin(30000)) << clock.elapsed() << " ms";
        const QString errors = app.errors();

        const auto saved = savedMachine(home.path());
        ASSERT_TRUE(saved);
        EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::X]), 42.0);
        EXPECT_TRUE((**saved).calc.userMemory().Prg.empty());

        const ConfigHomeGuard guard(home.path());
        const QDir folder = QFileInfo(General::PrefPath()).absoluteDir();
        const QStringList kept = folder.entryList({QStringLiteral("Unsaved Program *.pzt")});
        ASSERT_EQ(kept.size(), 1) << errors.toStdString();
        const QString path = folder.filePath(kept[0]);
        EXPECT_TRUE(errors.contains(path)) << errors.toStdString();
        ProgramClass program;
        program.FilePath = path;
        TestMachine t;
        ASSERT_EQ(program.ProgramFile(*t, false, false), FileResult::Done);
        EXPECT_TRUE(program.Listing.join(QLatin1Char('|')).contains(QStringLiteral("STO 05")))
            << program.Listing.join(QLatin1Char('|')).toStdString();
    }
    // The next start tells where, once, before its window.
    ChildApp next(home.path(), QStringLiteral("{box}{Return}"));
    ASSERT_TRUE(next.typed()) << next.errors().toStdString();
    EXPECT_TRUE(next.out.contains("box: The application was ended by SIGTERM")) << next.out.data();
    EXPECT_TRUE(next.out.contains("Unsaved Program ")) << next.out.data();
    ASSERT_TRUE(next.signal(SIGTERM));
    EXPECT_TRUE(next.endsWithin(60000)) << next.errors().toStdString();
    const ConfigHomeGuard guard(home.path());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(General::PrefPath()).absolutePath() +
                                   QLatin1Char('/') + QLatin1String(EndNotes::kFileName)));
}

// A configuration folder that cannot be written, and a SIGTERM: neither the
// memory nor the paper tape can be saved there. The memory is kept as a
// memory file beside the notes, in the user's data folder; the notes, on
// standard error and at the next start, name it and no paper tape (none was
// used), and the file loads back with the memory.
TEST(QuitSignals, InAFolderThatCannotBeWrittenTheMemoryIsKeptAsAMemoryFile) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QString folder;
    {
        const ConfigHomeGuard guard(home.path());
        folder = QFileInfo(General::PrefPath()).absolutePath();
    }
    ASSERT_TRUE(QDir().mkpath(folder));
    const ReadOnlyFolder readOnly(folder);
    if (!readOnly.ready()) GTEST_SKIP() << "no read-only mount here: " << readOnly.error();
    QString errors;
    {
        ChildApp app(home.path(), QStringLiteral("42\r"));
        ASSERT_TRUE(app.typed()) << app.errors().toStdString();
        ASSERT_TRUE(app.signal(SIGTERM));
        EXPECT_TRUE(app.endsWithin(60000)) << app.errors().toStdString();
        errors = app.errors();
    }
    EXPECT_TRUE(errors.contains("The continuous memory could not be saved"))
        << errors.toStdString();
    EXPECT_FALSE(errors.contains("paper tape")) << errors.toStdString();

    const QStringList kept =
        filesUnder(home.filePath(QStringLiteral("share")), QStringLiteral("Unsaved Memory *.mzt"));
    ASSERT_EQ(kept.size(), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(kept[0])) << errors.toStdString();
    TestMachine t;
    ASSERT_TRUE(General::LoadMemFile(*t, kept[0]));
    EXPECT_EQ(Cell::value(t->calc.Stack[VarsCalculator::X]), 42.0);
    EXPECT_EQ(Cell::value(t->calc.Stack[VarsCalculator::Y]), 42.0);

    ChildApp next(home.path(), QStringLiteral("{box}{Return}"));
    ASSERT_TRUE(next.typed()) << next.errors().toStdString();
    EXPECT_TRUE(next.out.contains("box: The application was ended by SIGTERM")) << next.out.data();
    EXPECT_TRUE(next.out.contains(QFileInfo(kept[0]).fileName().toUtf8())) << next.out.data();
    EXPECT_FALSE(next.out.contains("paper tape")) << next.out.data();
    ASSERT_TRUE(next.signal(SIGTERM));
    EXPECT_TRUE(next.endsWithin(60000)) << next.errors().toStdString();
}

// 42 ENTER is on disk when the configuration folder becomes unwritable (a
// disk remounted read-only, a folder made immutable); a SIGTERM then loses
// nothing, since the file holds all there is: no note, and no memory kept.
TEST(QuitSignals, AnEndInAFolderMadeUnwritableAfterTheLastSaveTellsNothing) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ChildApp app(home.path(), QStringLiteral("42\r"));
    ASSERT_TRUE(app.typed()) << app.errors().toStdString();
    const auto saved = savedMachineOnce(home.path(), [](const TestMachine& t) {
        return Cell::value(t.machine->calc.Stack[VarsCalculator::Y]) == 42.0;
    });
    ASSERT_TRUE(saved);
    ASSERT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::Y]), 42.0);
    QString folder;
    {
        const ConfigHomeGuard guard(home.path());
        folder = QFileInfo(General::PrefPath()).absolutePath();
    }
    const ReadOnlyFolder readOnly(folder);
    if (!readOnly.ready()) GTEST_SKIP() << "no read-only mount here: " << readOnly.error();
    ASSERT_TRUE(app.signal(SIGTERM));
    EXPECT_TRUE(app.endsWithin(60000)) << app.errors().toStdString();
    const QString errors = app.errors();
    EXPECT_FALSE(errors.contains("ended by")) << errors.toStdString();
    EXPECT_TRUE(filesUnder(home.path(), QStringLiteral("Unsaved *")).isEmpty());
    EXPECT_TRUE(filesUnder(home.path(), QString::fromLatin1(EndNotes::kFileName)).isEmpty());
}

// 42 ENTER is on disk when the configuration folder becomes unwritable; then
// SF 05, and SIN assigned to the LOG key, changes that only the preferences
// file keeps. A SIGTERM keeps the memory beside the notes, and Load Memory
// File brings it back with the flag and the assignment.
TEST(QuitSignals, AFlagAndAnAssignmentMadeInAFolderGoneUnwritableAreKept) {
    QTemporaryDir home;
    QTemporaryDir gate;
    ASSERT_TRUE(home.isValid() && gate.isValid());
    const QString go = gate.filePath(QStringLiteral("go"));
    // SHIFT SF 0 5, then SHIFT ASN ALPHA S I N ALPHA LOG.
    ChildApp app(home.path(), QStringLiteral("42\r{file:%1}S705SkAsinAd").arg(go));
    const auto saved = savedMachineOnce(home.path(), [](const TestMachine& t) {
        return Cell::value(t.machine->calc.Stack[VarsCalculator::Y]) == 42.0;
    });
    ASSERT_TRUE(saved) << app.errors().toStdString();
    QString folder;
    {
        const ConfigHomeGuard guard(home.path());
        folder = QFileInfo(General::PrefPath()).absolutePath();
    }
    const ReadOnlyFolder readOnly(folder);
    if (!readOnly.ready()) GTEST_SKIP() << "no read-only mount here: " << readOnly.error();
    QFile(go).open(QIODevice::WriteOnly);
    ASSERT_TRUE(app.typed()) << app.errors().toStdString();
    ASSERT_TRUE(app.signal(SIGTERM));
    EXPECT_TRUE(app.endsWithin(60000)) << app.errors().toStdString();
    const QString errors = app.errors();
    EXPECT_TRUE(errors.contains("The continuous memory could not be saved"))
        << errors.toStdString();

    const QStringList kept =
        filesUnder(home.filePath(QStringLiteral("share")), QStringLiteral("Unsaved Memory *.mzt"));
    ASSERT_EQ(kept.size(), 1) << errors.toStdString();
    TestMachine t;
    ASSERT_FALSE(t->flag(5));
    ASSERT_TRUE(General::LoadMemFile(*t, kept[0]));
    EXPECT_TRUE(t->flag(5));
    const QString log = t->sim.USERASN->value(KeyTable::indexOfCode(14));
    EXPECT_TRUE(log.startsWith(QStringLiteral("SIN"))) << log.toStdString();
    EXPECT_EQ(Cell::value(t->calc.Stack[VarsCalculator::Y]), 42.0);
}

// The paper tape's file cannot be written (a folder stands where it should
// be, which the start says) when a SIGTERM comes after the calculator
// printed: the rows are kept beside the preferences as a tape file, which
// the notes name with the button that reads it; the next start, which
// removes what killed saves left there, leaves it.
TEST(QuitSignals, RowsOfATapeThatCannotBeSavedAreKeptAsATapeFile) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QString folder;
    {
        const ConfigHomeGuard guard(home.path());
        ASSERT_TRUE(QDir().mkpath(TapeFile::automaticPath()));
        folder = QFileInfo(General::PrefPath()).absolutePath();
    }
    QString errors;
    {
        ChildApp app(home.path(), QStringLiteral("{box}{Return}{menu:View/Show Paper Tape}42\r"));
        ASSERT_TRUE(app.typed()) << app.errors().toStdString();
        EXPECT_TRUE(app.out.contains("box: The paper tape file cannot be used")) << app.out.data();
        ASSERT_TRUE(app.signal(SIGTERM));
        EXPECT_TRUE(app.endsWithin(60000)) << app.errors().toStdString();
        errors = app.errors();
    }
    EXPECT_TRUE(errors.contains("The paper tape could not be saved.")) << errors.toStdString();
    EXPECT_FALSE(errors.contains("memory could not be saved")) << errors.toStdString();
    const QStringList kept = filesUnder(home.path(), QStringLiteral("Unsaved Tape *.txt"));
    ASSERT_EQ(kept.size(), 1) << errors.toStdString();
    EXPECT_EQ(QFileInfo(kept[0]).absolutePath(), folder);
    EXPECT_TRUE(errors.contains(kept[0])) << errors.toStdString();
    EXPECT_TRUE(errors.contains("APPEND")) << errors.toStdString();
    EXPECT_TRUE(holdsRow(kept[0], QStringLiteral("42")));

    ChildApp next(home.path(), QStringLiteral("{box}{Return}{box}{Return}"));
    ASSERT_TRUE(next.typed()) << next.errors().toStdString();
    EXPECT_TRUE(next.out.contains(QFileInfo(kept[0]).fileName().toUtf8())) << next.out.data();
    ASSERT_TRUE(next.signal(SIGTERM));
    EXPECT_TRUE(next.endsWithin(60000)) << next.errors().toStdString();
    EXPECT_TRUE(QFileInfo(kept[0]).isFile());
}

// A named pipe stands where the paper tape's file goes when the application
// starts: the start says that the tape file cannot be used, and goes on (the
// pipe, opened, would block it). The calculator prints, and File > Quit
// keeps the rows beside the preferences as a tape file, and says where.
TEST(QuitSignals, RowsPrintedOnATapeWhoseFileIsAPipeAreKeptAtTheQuit) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QString pipe;
    {
        const ConfigHomeGuard guard(home.path());
        pipe = TapeFile::automaticPath();
    }
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pipe).absolutePath()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ChildApp app(home.path(), QStringLiteral("{box}{Return}{menu:View/Show Paper Tape}42\r"
                                             "{menu:File/Quit}{box}{Return}"));
    ASSERT_TRUE(app.waitFor("box: The paper tape could not be saved.")) << app.out.data();
    EXPECT_TRUE(app.endsWithin(60000)) << app.errors().toStdString();
    EXPECT_TRUE(app.out.contains("box: The paper tape file cannot be used: | " +
                                 QFile::encodeName(pipe) + " | is a named pipe, not a file."))
        << app.out.data();
    const QStringList kept = filesUnder(home.path(), QStringLiteral("Unsaved Tape *.txt"));
    ASSERT_EQ(kept.size(), 1) << app.out.data();
    EXPECT_TRUE(app.out.contains(QFile::encodeName(kept[0]))) << app.out.data();
    EXPECT_TRUE(holdsRow(kept[0], QStringLiteral("42")));
    EXPECT_EQ(TestFiles::typeOf(pipe), mode_t(S_IFIFO));
}
