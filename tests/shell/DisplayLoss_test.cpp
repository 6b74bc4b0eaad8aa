#include "shell/DisplayLoss.h"
#include "core/Cell.h"
#include "core/EndNotes.h"
#include "core/ProgramClass.h"
#include "shell/ChildApp.h"
#include "shell/SingleInstance.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// An X server of the test's own, on a display number it finds free itself.
class XServer {
  public:
    XServer() {
        process_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x1024x24")});
        QByteArray out;
        const QDeadlineTimer deadline(30000);
        while (!out.contains('\n') && process_.state() != QProcess::NotRunning &&
               !deadline.hasExpired()) {
            process_.waitForReadyRead(100);
            out += process_.readAllStandardOutput();
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok) display = QStringLiteral(":%1").arg(number);
    }
    ~XServer() {
        if (process_.state() != QProcess::NotRunning) end();
    }
    // Ends as a crash would: at once, telling no client.
    bool end() {
        process_.kill();
        return process_.waitForFinished(30000);
    }

    QString display;  // empty when the server did not start

  private:
    QProcess process_;
};

// The calculator on the X server at display.
QProcessEnvironment onX(const QString& display) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    // The platform ends the process from inside the event loop: whatever is
    // still allocated then is no leak of ours. Qt's X client copies strings
    // of the server's that end without a terminator, within their length.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               qEnvironmentVariable("ASAN_OPTIONS") +
                   QStringLiteral(":detect_leaks=0:strict_string_checks=0"));
    return env;
}

QString lockIn(const QString& home) {
    const ConfigHomeGuard guard(home);
    return QFileInfo(General::PrefPath()).absolutePath() + QLatin1Char('/') +
           QLatin1String(SingleInstance::kLockName);
}

}  // namespace

TEST(DisplayLoss, OnlyTheWarningsOfALostDisplayCount) {
    struct Row {
        QtMsgType type;
        const char* message;
        bool loss;
    };
    const Row rows[] = {
        {QtWarningMsg, "The X11 connection broke (error 1). Did the X11 server die?", true},
        {QtWarningMsg, "The X11 connection broke: I/O error (code 1)", true},
        {QtWarningMsg, "The Wayland connection broke. Did the Wayland compositor die?", true},
        {QtWarningMsg, "The Wayland connection experienced a fatal error: Broken pipe", true},
        {QtDebugMsg, "The X11 connection broke (error 1). Did the X11 server die?", false},
        {QtWarningMsg, "QXcbConnection: XCB error: 3 (BadWindow)", false},
        {QtWarningMsg, "Did the X11 server die? The X11 connection broke", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(DisplayLoss::isLossWarning(row.type, QString::fromLatin1(row.message)), row.loss)
            << row.message;
}

// The X server dies under a calculator with a row typed into the editor and
// not saved to memory: the calculator ends as at a signal. The memory and
// the tape are saved, the row is kept in a program file, the notes tell the
// next start, and the lock goes.
TEST(DisplayLoss, ACalculatorWhoseXServerEndsSavesAsASignalDoes) {
    XServer x;
    ASSERT_FALSE(x.display.isEmpty()) << "Xvfb did not start";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ChildApp app(home.path(),
                 QStringLiteral("777\r{menu:Programs/Show Editor}{focus:lbCode}"
                                "{Enter}STO 05{Return}"),
                 onX(x.display));
    ASSERT_TRUE(app.typed()) << app.errors().toStdString();

    ASSERT_TRUE(x.end());
    ASSERT_TRUE(app.process.waitForFinished(60000));
    const QString errors = app.errors();
    EXPECT_TRUE(errors.contains(QStringLiteral("The X11 connection broke")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("ended by the loss of its display")))
        << errors.toStdString();

    const auto saved = savedMachine(home.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::X]), 777.0);
    EXPECT_TRUE((**saved).calc.userMemory().Prg.empty());

    const ConfigHomeGuard guard(home.path());
    const QDir folder = QFileInfo(General::PrefPath()).absoluteDir();
    const QStringList kept = folder.entryList({QStringLiteral("Unsaved Program *.pzt")});
    ASSERT_EQ(kept.size(), 1) << errors.toStdString();
    ProgramClass program;
    program.FilePath = folder.filePath(kept[0]);
    TestMachine t;
    ASSERT_EQ(program.ProgramFile(*t, false, false), FileResult::Done);
    EXPECT_TRUE(program.Listing.join(QLatin1Char('|')).contains(QStringLiteral("STO 05")));
    EXPECT_TRUE(TestFiles::read(folder.filePath(QLatin1String(EndNotes::kFileName)))
                    .contains("ended by the loss of its display"));
    EXPECT_FALSE(QFileInfo::exists(lockIn(home.path())));
}

// The display goes while the start's message about a damaged preferences
// file is open: the start ends changing no file, so that the next start
// finds the file as it was and tells the user again; the lock goes.
TEST(DisplayLoss, ADisplayLostDuringTheStartChangesNoFile) {
    XServer x;
    ASSERT_FALSE(x.display.isEmpty()) << "Xvfb did not start";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    {
        const ConfigHomeGuard guard(home.path());
        ASSERT_TRUE(TestFiles::write(General::PrefPath(), "\x06ZTK1.0 and then nothing"));
    }
    const QMap<QString, QByteArray> before = configFiles(home.path());
    // The message tells where the file was kept.
    ChildApp app(home.path(), QStringLiteral("{box}"), onX(x.display));
    ASSERT_TRUE(app.typed()) << app.errors().toStdString();
    EXPECT_TRUE(
        app.out.contains("box: Can't Load preferences ! | The preferences file could not "
                         "be read. It was kept as"))
        << app.out.data();

    ASSERT_TRUE(x.end());
    ASSERT_TRUE(app.process.waitForFinished(60000));
    EXPECT_EQ(configFiles(home.path()), before);
    EXPECT_FALSE(QFileInfo::exists(lockIn(home.path())));
}
