#include "shell/ChildApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

// A save writes a temporary file beside its file and renames it over the
// file at its end; a kill in between leaves the temporary file behind, as
// large as the file. The start that holds the folder removes those of its
// own files, and nothing else: never while another calculator holds the
// folder (a save of its own may be under way), never a link, a folder, a
// file of another name or a kept copy.

namespace {

enum class Kind { File, Link, Folder };

bool make(const QString& path, Kind kind, const QString& linkTarget) {
    switch (kind) {
        case Kind::File: {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("left") == 4;
        }
        case Kind::Link:
            return QFile::link(linkTarget, path);
        case Kind::Folder:
            return QDir().mkdir(path);
    }
    return false;
}

bool stands(const QString& path, Kind kind) {
    const QFileInfo info(path);
    switch (kind) {
        case Kind::File:
            return info.isFile() && !info.isSymLink();
        case Kind::Link:
            return info.isSymLink();
        case Kind::Folder:
            return info.isDir() && !info.isSymLink();
    }
    return false;
}

}  // namespace

TEST(SaveLeftovers, TheStartThatHoldsTheFolderRemovesWhatKilledSavesLeft) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QString folder;
    {
        const ConfigHomeGuard guard(home.path());
        folder = QFileInfo(General::PrefPath()).absolutePath();
    }
    const QString mine = home.filePath(QStringLiteral("mine.txt"));
    {
        QFile file(mine);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("mine") == 4);
    }
    struct Row {
        const char* name;
        Kind kind;
        bool removed;
    };
    const Row rows[] = {
        {"Preferences-ZTK.prf.qWzXyb", Kind::File, true},
        {"PaperTape-ZTK.txt.HbnRtQ", Kind::File, true},
        {"EndNotes-ZTK.txt.AbCdEf", Kind::File, true},
        {"Preferences-ZTK.prf.kLmNoP", Kind::Link, false},
        {"Preferences-ZTK.prf.FoLdEr", Kind::Folder, false},
        {"Preferences-ZTK.prf.abc123", Kind::File, false},
        {"Preferences-ZTK.prf.abcdefg", Kind::File, false},
        {"Preferences-ZTK.prf.damaged-20240101-120000", Kind::File, false},
        {"PaperTape-ZTK.txt.long-20240101-120000", Kind::File, false},
        {"Notes.txt.AbCdEf", Kind::File, false},
        {"Preferences-ZTK.prfqWzXyb", Kind::File, false},
    };

    ChildApp first(home.path(), QStringLiteral("42\r"));
    ASSERT_TRUE(first.typed()) << first.errors().toStdString();
    for (const Row& row : rows)
        ASSERT_TRUE(make(QDir(folder).filePath(QLatin1String(row.name)), row.kind, mine))
            << row.name;
    // A start that finds the folder held touches nothing.
    ChildApp second(home.path(), QStringLiteral("7\r"));
    EXPECT_TRUE(second.endsWithin(30000)) << second.errors().toStdString();
    for (const Row& row : rows)
        EXPECT_TRUE(stands(QDir(folder).filePath(QLatin1String(row.name)), row.kind)) << row.name;
    ASSERT_TRUE(first.signal(SIGTERM));
    ASSERT_TRUE(first.endsWithin(60000)) << first.errors().toStdString();

    ChildApp next(home.path(), QStringLiteral("5\r"));
    ASSERT_TRUE(next.typed()) << next.errors().toStdString();
    for (const Row& row : rows) {
        const QString path = QDir(folder).filePath(QLatin1String(row.name));
        EXPECT_EQ(stands(path, row.kind), !row.removed) << row.name;
    }
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "mine");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/Preferences-ZTK.prf")));
    ASSERT_TRUE(next.signal(SIGTERM));
    EXPECT_TRUE(next.endsWithin(60000)) << next.errors().toStdString();
}
