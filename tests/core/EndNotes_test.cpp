#include "core/EndNotes.h"
#include "core/Preferences.h"
#include "support/ConfigHomeGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// XDG_DATA_HOME set for the guard's lifetime.
class DataHomeGuard {
  public:
    explicit DataHomeGuard(const QString& path)
        : old_(qgetenv("XDG_DATA_HOME")), hadOld_(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", path.toLocal8Bit());
    }
    ~DataHomeGuard() {
        if (hadOld_)
            qputenv("XDG_DATA_HOME", old_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

  private:
    QByteArray old_;
    bool hadOld_;
};

// Two folders: the first cannot be made (a file stands where its parent
// should be, which stops root too), the second can.
struct EndNotesTest : ::testing::Test {
    QTemporaryDir dir;
    QString blocked;
    QString second;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("file")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        blocked = file.fileName() + QStringLiteral("/ZTK");
        second = dir.filePath(QStringLiteral("data/ZTK"));
    }

    static std::function<bool(QIODevice&)> writing(const QByteArray& bytes) {
        return [bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); };
    }
    static QByteArray contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(EndNotesTest, EachItemIsKeptInANewFileOfTheFirstFolderThatTakesIt) {
    const QDateTime when(QDate(2024, 1, 2), QTime(3, 4, 5));
    const EndNotes notes({blocked, second});
    const QString first =
        notes.keep(QStringLiteral("Unsaved Program"), QStringLiteral("pzt"), writing("one"), when);
    EXPECT_EQ(first, second + QStringLiteral("/Unsaved Program 20240102-030405.pzt"));
    EXPECT_EQ(contents(first), "one");
    // The same second again: a new file beside it, the first one untouched.
    const QString next =
        notes.keep(QStringLiteral("Unsaved Program"), QStringLiteral("pzt"), writing("two"), when);
    EXPECT_EQ(next, second + QStringLiteral("/Unsaved Program 20240102-030405-2.pzt"));
    EXPECT_EQ(contents(first), "one");
    EXPECT_EQ(contents(next), "two");

    // A writer that fails leaves no file; no folder that takes it, no path.
    EXPECT_TRUE(notes
                    .keep(
                        QStringLiteral("Unsaved Overlay"), QStringLiteral("ozt"),
                        [](QIODevice&) { return false; }, when)
                    .isEmpty());
    EXPECT_EQ(QDir(second).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(EndNotes({blocked})
                    .keep(QStringLiteral("Unsaved Module"), QStringLiteral("azt"), writing("x"))
                    .isEmpty());
}

TEST_F(EndNotesTest, NotesGatherUntilShownAndThenGo) {
    const QString first = dir.filePath(QStringLiteral("config/ZTK"));
    EXPECT_TRUE(EndNotes({first, second}).pending().isEmpty());
    EXPECT_TRUE(EndNotes({first, second}).add(QStringLiteral("one\nline two\n")));
    EXPECT_TRUE(EndNotes({first, second}).add(QStringLiteral("three")));
    // A folder that cannot be written any more sends the next one on.
    EXPECT_TRUE(EndNotes({blocked, second}).add(QStringLiteral("four")));
    EXPECT_FALSE(EndNotes({blocked}).add(QStringLiteral("lost")));

    const EndNotes both({first, second});
    EXPECT_EQ(both.pending(), QStringLiteral("one\nline two\n\nthree\n\nfour"));
    both.forget();
    EXPECT_TRUE(both.pending().isEmpty());
}

// A note a run added and no longer needs (the quit's, once the user runs on)
// is taken back whole, the others left as they were, wherever it stands
// among them; a note that is only part of another is none of them.
TEST_F(EndNotesTest, ANoteTakenBackLeavesTheOthers) {
    const EndNotes notes({second});
    const QString quit = QStringLiteral("The quit kept:\n\nthe memory");
    const struct {
        const char* name;
        QStringList before;
        QString after;
    } cases[] = {
        {"alone", {quit}, ""},
        {"first", {quit, "later"}, "later"},
        {"between", {"earlier", quit, "later"}, "earlier\n\nlater"},
        {"last", {"earlier", quit}, "earlier"},
        {"added twice", {quit, "between", quit}, quit + "\n\nbetween"},
        {"only a part of another", {quit + " and more"}, quit + " and more"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notes.forget();
        for (const QString& note : c.before)
            ASSERT_TRUE(notes.add(note));
        notes.withdraw(quit);
        EXPECT_EQ(notes.pending(), c.after);
        EXPECT_EQ(QFileInfo::exists(second + "/" + EndNotes::kFileName), !c.after.isEmpty());
    }
}

// The stand-in folder is the data folder's, one per configuration folder.
// Only a file keep() wrote, still there, with the stem asked for, names its
// folder.
TEST_F(EndNotesTest, TheKeptFolderIsThatOfAFileTheNotesNameAndKeepStill) {
    const EndNotes notes({blocked, second});
    const QString kept =
        notes.keep(QStringLiteral("Unsaved Program"), QStringLiteral("pzt"), writing("P"));
    ASSERT_EQ(QFileInfo(kept).absolutePath(), second);
    const QString other = notes.keep(QStringLiteral("Other"), QStringLiteral("txt"), writing("O"));
    QFile elsewhere(dir.filePath(QStringLiteral("Unsaved Program.pzt")));
    ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
    const QString stem = QStringLiteral("Unsaved ");
    const struct {
        const char* name;
        QString notes;
        QString folder;
    } cases[] = {
        {"a kept file on a line of its own", "It was kept as:\n" + kept + "\nMore.", second},
        {"no path", QStringLiteral("The paper tape could not be saved."), QString()},
        {"another stem", "Kept as:\n" + other, QString()},
        {"a folder not the notes'", "Kept as:\n" + elsewhere.fileName(), QString()},
        {"a path inside a sentence", "Kept as " + kept, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(notes.keptFolder(c.notes, stem), c.folder) << c.name;
    ASSERT_TRUE(QFile::remove(kept));
    EXPECT_EQ(notes.keptFolder("Kept as:\n" + kept, stem), QString()) << "gone since";
}

// The stand-in is made when something goes there, and goes again, with the
// folders made for it, once nothing is left in it: a file kept and then not
// needed, a file or a note that could not be written, the notes once shown.
// The folder it was made in stays, and so does a stand-in that holds more.
TEST_F(EndNotesTest, AStandInFolderLeftEmptyGoes) {
    const QString data = dir.filePath(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkpath(data));
    const QString standIn = data + QStringLiteral("/TVK Software/ZTK/for-1");
    const EndNotes notes({blocked, standIn}, data);
    const auto left = [&data] {
        return QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    };
    const auto failing = [](QIODevice&) { return false; };
    const struct {
        const char* name;
        std::function<void()> steps;
    } cases[] = {
        {"kept, then discarded",
         [&] {
             notes.discard(
                 notes.keep(QStringLiteral("Unsaved Memory"), QStringLiteral("mzt"), writing("M")));
         }},
        {"a file not written",
         [&] { notes.keep(QStringLiteral("Unsaved Tape"), QStringLiteral("txt"), failing); }},
        {"notes shown",
         [&] {
             ASSERT_TRUE(notes.add(QStringLiteral("note")));
             notes.forget();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.steps();
        EXPECT_EQ(left(), QStringList());
        EXPECT_TRUE(QFileInfo(data).isDir());
    }

    const QString kept =
        notes.keep(QStringLiteral("Unsaved Memory"), QStringLiteral("mzt"), writing("M"));
    const QString more =
        notes.keep(QStringLiteral("Unsaved Tape"), QStringLiteral("txt"), writing("T"));
    notes.discard(kept);
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_TRUE(QFileInfo::exists(more));
}

TEST_F(EndNotesTest, TheStandardFoldersAreTheConfigurationFolderAndItsOwnStandIn) {
    const QString data = dir.filePath(QStringLiteral("share"));
    const DataHomeGuard dataHome(data);
    QStringList standIns;
    for (const char* home : {"one", "two"}) {
        const ConfigHomeGuard guard(dir.filePath(QString::fromLatin1(home)));
        const QStringList folders = EndNotes::standard().folders();
        ASSERT_EQ(folders.size(), 2);
        EXPECT_EQ(folders[0], QFileInfo(General::PrefPath()).absolutePath());
        EXPECT_TRUE(folders[1].startsWith(data + QStringLiteral("/TVK Software/ZTK/")));
        standIns << folders[1];
    }
    EXPECT_NE(standIns[0], standIns[1]);
}

}  // namespace
