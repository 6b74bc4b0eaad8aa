#include "core/Cell.h"
#include "core/FolderNames.h"
#include "core/MemFile.h"
#include "printer/model/TapeFile.h"
#include "shell/ChildApp.h"
#include "support/ConfigHomeGuard.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestMachine.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dirent.h>
#include <ftw.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

// The names in a folder as the system has them, bytes and all.
QList<QByteArray> entriesOf(const QByteArray& folder) {
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..") names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Removes what is left under a folder whose names Qt cannot name, which
// QTemporaryDir could not.
struct RemovedBelow {
    QByteArray folder;
    ~RemovedBelow() {
        ::nftw(
            folder.constData(),
            [](const char* path, const struct stat*, int, FTW*) { return ::remove(path); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
};

// A home named "josé" in Latin-1 in a folder of the test's own, and all that
// comes below it removed at the end.
struct Latin1Home {
    QTemporaryDir dir;
    QByteArray above = QFile::encodeName(dir.path());
    QByteArray home = above + "/jos\xe9";
    bool made = dir.isValid() && ::mkdir(home.constData(), 0700) == 0;
    RemovedBelow removed{home};
};

bool isFile(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// A user whose home folder's name is not UTF-8 ("josé" in Latin-1) and who
// names no folder of the XDG rules, starts the calculator twice: each start
// reads the tape kept in that home, and the second the memory the first
// saved there. The cache goes there too, and no folder of another name is
// made beside the home.
TEST(UserFolders, AHomeWhoseNameIsNotUtf8IsTheOneReadAndWritten) {
    const Latin1Home latin1;
    ASSERT_TRUE(latin1.made);
    const QByteArray& home = latin1.home;
    // The test's own way into the folder.
    const QString config = FolderNames::reach(home + "/.config");
    ASSERT_FALSE(config.isEmpty());
    QString tapePath;
    {
        const ConfigHomeGuard guard(config);
        tapePath = TapeFile::automaticPath();
    }
    TapeModel before;
    before.append(QStringLiteral("FROM BEFORE"), QStringLiteral("1"));
    ASSERT_TRUE(TapeFile::save(before, tapePath, true));

    const HomeFolderGuard homeVariable("HOME", home);
    const auto run = [&config](const QString& typed, double y) {
        ChildApp app(QString(), typed + QLatin1Char('\r'));
        EXPECT_TRUE(app.typed()) << app.errors().toStdString();
        auto saved = savedMachineOnce(config, [y](const TestMachine& t) {
            return Cell::value(t.machine->calc.Stack[VarsCalculator::Y]) == y;
        });
        EXPECT_TRUE(app.signal(SIGTERM));
        EXPECT_TRUE(app.endsWithin()) << app.errors().toStdString();
        return saved;
    };
    ASSERT_TRUE(run(QStringLiteral("42"), 42.0));
    const auto saved = run(QStringLiteral("777"), 777.0);
    ASSERT_TRUE(saved);
    EXPECT_EQ(Cell::value((**saved).calc.Stack[VarsCalculator::Z]), 42.0);
    TapeModel tape;
    ASSERT_TRUE(TapeFile::load(tape, tapePath));
    ASSERT_EQ(tape.rowCount(), 1);
    EXPECT_EQ(tape.rows().front().left, QStringLiteral("FROM BEFORE"));
    EXPECT_TRUE(isFile(home + "/.cache/TVK Software/ZTK/Face.cache"));
    EXPECT_EQ(entriesOf(latin1.above), QList<QByteArray>{"jos\xe9"});
}

// A home whose name is not UTF-8 and that cannot be made (its folder is
// read-only): the start says so, naming it as it is, and what the run goes
// without.
TEST(UserFolders, AHomeThatCannotBeReachedIsSaidAtTheStart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ReadOnlyFolder locked(dir.path());
    if (!locked.ready()) GTEST_SKIP() << "no read-only folder here: " << locked.error();
    const HomeFolderGuard homeVariable("HOME", QFile::encodeName(dir.path()) + "/jos\xe9");
    ChildApp app(QString(), QStringLiteral("{box}"));
    ASSERT_TRUE(app.typed()) << app.errors().toStdString();
    const QString shown = dir.path() + QStringLiteral("/jos\\xE9");
    EXPECT_TRUE(app.out.contains(
        ("box: Your configuration folder | " + shown +
         "/.config | has a name that is not UTF-8, and it cannot be opened: nothing is read from "
         "it or saved in it. | The calculator starts from its built-in settings, and the memory "
         "and the paper tape of this run cannot be saved there: the quit says what it keeps "
         "elsewhere.")
            .toUtf8()))
        << app.out.data();
    ASSERT_TRUE(app.signal(SIGTERM));
    EXPECT_TRUE(app.endsWithin()) << app.errors().toStdString();
}

namespace {

// A folder shown at another place (bound there) while the object lives.
class BoundFolder {
  public:
    BoundFolder(const QByteArray& folder, const QByteArray& at) : at_(at) {
        bound_ = ::mount(folder.constData(), at.constData(), nullptr, MS_BIND, nullptr) == 0;
    }
    ~BoundFolder() {
        if (bound_) ::umount2(at_.constData(), MNT_DETACH);
    }
    BoundFolder(const BoundFolder&) = delete;
    BoundFolder& operator=(const BoundFolder&) = delete;
    bool ready() const { return bound_; }

  private:
    QByteArray at_;
    bool bound_ = false;
};

}  // namespace

// A home whose name is not UTF-8 ("josé" in Latin-1) where no folder can be
// made, but whose data folder can be written (a drive of its own is mounted
// there): the start names the configuration folder as it is, its byte that
// is no UTF-8 escaped, and no folder of another name is made beside the home.
// The quit says that the memory was kept in the data folder, before Exit.
// Once the home can be written again, the next start is no silent cold
// start: it says where that memory is, and the memory loads back from there.
TEST(UserFolders, AConfigurationFolderThatCannotBeOpenedIsNamedAsItIsAndItsRunToldAtTheNextStart) {
    const Latin1Home latin1;
    ASSERT_TRUE(latin1.made);
    const QByteArray& home = latin1.home;
    const QByteArray drive = latin1.above + "/drive";
    ASSERT_EQ(::mkdir((home + "/.local").constData(), 0700), 0);
    ASSERT_EQ(::mkdir(drive.constData(), 0700), 0);
    const HomeFolderGuard homeVariable("HOME", home);
    const QString shownHome = latin1.dir.path() + QStringLiteral("/jos\\xE9");
    {
        const ReadOnlyFolder locked(home);
        const BoundFolder data(drive, home + "/.local");
        if (!locked.ready() || !data.ready())
            GTEST_SKIP() << "no read-only folder here: " << locked.error();
        ChildApp app(QString(), QStringLiteral("{box}{Return}42\r{menu:File/Quit}{box}{Return}"
                                               "{box}{Return}"));
        EXPECT_TRUE(app.endsWithin()) << app.errors().toStdString() << app.out.data();
        EXPECT_TRUE(app.out.contains(("box: Your configuration folder | " + shownHome +
                                      "/.config | has a name that is not UTF-8, and it cannot be "
                                      "opened: nothing is read from it or saved in it.")
                                         .toUtf8()))
            << app.out.data();
        EXPECT_FALSE(app.out.contains("\uFFFD")) << app.out.data();
        EXPECT_TRUE(app.out.contains(("box: The continuous memory could not be saved. | It was "
                                      "kept as: | " +
                                      shownHome + "/.local/share/")
                                         .toUtf8()))
            << app.out.data();
    }
    EXPECT_EQ(entriesOf(latin1.above), (QList<QByteArray>{"drive", "jos\xe9"}));
    const QStringList kept =
        filesUnder(QFile::decodeName(drive), QStringLiteral("Unsaved Memory *"));
    ASSERT_EQ(kept.size(), 1);
    TestMachine loaded;
    ASSERT_TRUE(General::LoadMemFile(*loaded, kept[0]));
    EXPECT_EQ(Cell::value(loaded->calc.Stack[VarsCalculator::X]), 42.0);

    const BoundFolder data(drive, home + "/.local");
    ASSERT_TRUE(data.ready());
    ChildApp next(QString(), QStringLiteral("{box}"));
    ASSERT_TRUE(next.typed()) << next.errors().toStdString();
    EXPECT_TRUE(next.out.contains("without saving its continuous memory")) << next.out.data();
    EXPECT_TRUE(next.out.contains(QFileInfo(kept[0]).fileName().toUtf8())) << next.out.data();
    ASSERT_TRUE(next.signal(SIGTERM));
    EXPECT_TRUE(next.endsWithin()) << next.errors().toStdString();
}
