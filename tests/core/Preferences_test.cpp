#include "core/Preferences.h"
#include "core/BinaryCodec.h"
#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/CurrentOverlay.h"
#include "core/EditorDrafts.h"
#include "core/EndNotes.h"
#include "core/KeyEquivalences.h"
#include "core/MemFile.h"
#include "core/RecordIO.h"
#include "core/StartUp.h"
#include "support/ConfigHomeGuard.h"
#include "support/FileSamples.h"
#include "support/FullDisk.h"
#include "support/MachineDump.h"
#include "support/PermissionsBind.h"
#include "support/TestFiles.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

const QString kKeptAs = QStringLiteral("The preferences file could not be read. It was kept as:\n");
const QString kEndLost = QStringLiteral(
    "The preferences file could not be read to its end. The memory it holds was loaded;");
// The last record of a file of ours when no module has changes its file
// lacks: the modules' changes, none.
const QByteArray kNoChanges = QByteArray("\x06ZTKChg") + QByteArray::fromHex("bf800000");

// A file of ours as a build before the records after the image wrote it: its
// header in capitals, nothing after its image.
QByteArray asEarlierFile(QByteArray bytes) {
    bytes.replace(1, 6, "ZTK1.0");
    return bytes.left(bytes.lastIndexOf("\x06ZTKCur"));
}

class Preferences : public ::testing::Test {
  protected:
    QString inHome(const QString& name) const { return QDir(home.path()).filePath(name); }
    ConfigHomeGuard home;
};

}  // namespace

TEST_F(Preferences, LiveInTheUsersConfigurationFolder) {
    EXPECT_EQ(General::PrefPath(), inHome("TVK Software/ZTK/Preferences-ZTK.prf"));
}

TEST_F(Preferences, WithoutPluggedModulesTheCountPrecedesTheMemoryImage) {
    TestMachine t;
    ASSERT_TRUE(General::PrefSave(*t, t.settings));
    const QByteArray file = TestFiles::read(General::PrefPath());
    const QByteArray image = FileSamples::memoryImage(*t, true, true);
    // After the image, where the current overlay stands (user memory's 0),
    // then the modules' changes, none, which end a file of ours.
    const QByteArray after = QByteArray("\x06ZTKCur") + QByteArray(8, '\0') + kNoChanges;
    ASSERT_TRUE(file.endsWith(image + after));
    EXPECT_EQ(file.mid(file.size() - after.size() - image.size() - 4, 4).toHex(), "00000000");
    // The format's header, in the lower case that tells a file of ours.
    EXPECT_TRUE(file.startsWith("\x06ztk1.0"));
    // 1 + 6 header, 4 scale, 5 Booleans, 4 size, font, 5 Singles, 56 flags, 39 keys (empty),
    // 10 coordinates, 34 assignments (empty), the count.
    EXPECT_EQ(file.size() - image.size() - after.size(),
              7 + 4 + 5 + 4 + 1 + 7 + 5 * 4 + 56 + 39 + 40 + 34 * 4 + 4);
}

TEST_F(Preferences, SettingsAndMemoryComeBack) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    FileSamples::fillSettings(source.settings);
    source->setFlag(Flags::Printer, true);
    for (int f : {22, 33, 46, 52, 54})
        source->setFlag(f, true);
    source->sim.bNedit = true;
    ASSERT_TRUE(General::PrefSave(*source, source.settings));
    // Transient states are cleared in the machine as in the file; flag 55 is not one.
    for (int f : Flags::kTransient)
        EXPECT_FALSE(source->flag(f)) << f;
    EXPECT_TRUE(source->flag(Flags::Printer));
    EXPECT_FALSE(source->sim.bNedit);

    TestMachine t;
    t->setFlag(Flags::Alpha, true);
    General::PrefLoad(*t, t.settings);
    EXPECT_TRUE(t.dialogs->messages.isEmpty()) << t.dialogs->messages.join('|').toStdString();
    // Identities differ between two machines, and paths of programs are not
    // stored; everything else is the same.
    for (const ProgramPtr& p : source->calc.userMemory().Prg)
        p->FilePath.clear();
    const auto withoutIdentities = [](QString dump) {
        return dump.replace(QRegularExpression("@\\d+"), "@");
    };
    EXPECT_EQ(withoutIdentities(dumpMachine(*t, t.settings)),
              withoutIdentities(dumpMachine(*source, source.settings)));
    // The keys use the user memory's overlay again, its very array.
    EXPECT_EQ(t->sim.USERASN, t->calc.userMemory().Ovl[0]->ASN);
    EXPECT_EQ(t->DegK(), 1.0);  // RAD came back with its flag
}

TEST_F(Preferences, PluggedModulesComeBackInOrderAndAMovedOneIsReportedOnce) {
    TestMachine source;
    QStringList paths;
    for (const char* name : {"first", "moved", "third"}) {
        auto module = FileSamples::module(QString::fromLatin1(name));
        source.dialogs->files = {inHome(QStringLiteral("%1.azt").arg(name))};
        ASSERT_EQ(module->ModuleFile(*source, true, false), FileResult::Done);
        source->calc.CModules.push_back(module);
    }
    source->calc.CModules.push_back(FileSamples::module("never saved"));  // stored as "None"
    source->calc.currMod = 4;  // the unsaved one: gone after the restart
    source->calc.currPrg = 1;
    ASSERT_TRUE(General::PrefSave(*source, source.settings));
    ASSERT_TRUE(QFile::remove(inHome("moved.azt")));

    TestMachine t;
    t->calc.CModules.push_back(FileSamples::module("plugged before"));
    General::PrefLoad(*t, t.settings);
    ASSERT_EQ(t->calc.CModules.size(), 3u);
    EXPECT_EQ(t->calc.CModules[1]->Name, "first");
    EXPECT_EQ(t->calc.CModules[2]->Name, "third");
    EXPECT_EQ(t->calc.CModules[2]->FilePath, inHome("third.azt"));
    EXPECT_EQ(t.dialogs->messages,
              QStringList{"Can't Find Application Module Previously Connected at\n" +
                          inHome("moved.azt")});
    EXPECT_EQ((std::array{t->calc.currMod, t->calc.currPrg, t->calc.currLine}),
              (std::array{0, -1, -1}));
}

// The overlay the keys used is the current one at the next start, found
// where its module is plugged again; when that cannot be, the overlay that
// holds the assignments the keys showed, else the user's own.
TEST_F(Preferences, TheCurrentOverlayComesBackWhereItsModuleIsPluggedAgain) {
    const struct {
        const char* name;
        int module, index;    // made current before the quit
        const char* removed;  // a module file gone by the start
        bool earlierFile;     // written without the overlay's place
        int wantModule, wantIndex;
    } cases[] = {
        {"a module's, the pointer elsewhere", 2, 1, nullptr, false, 2, 1},
        {"the module before it not found", 2, 1, "first", false, 1, 1},
        {"its module not found, nothing holds the same", 2, 1, "second", false, 0, 0},
        {"its module not found, another holds the same", 2, 0, "second", false, 1, 0},
        {"a loaded overlay of user memory", 0, 1, nullptr, false, 0, 1},
        {"an earlier file: the assignments, the pointer's first", 2, 0, nullptr, true, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine source;
        source->calc.userMemory().Ovl.push_back(FileSamples::overlay(QStringLiteral("Loaded")));
        (*source->calc.userMemory().Ovl[1]->ASN)[2] = QStringLiteral("LN");
        for (const char* name : {"first", "second"}) {
            auto module = FileSamples::module(QString::fromLatin1(name));
            // Both modules' first overlays hold the same; the second's
            // other one holds its own.
            if (std::string(name) == "second") (*module->Ovl[1]->ASN)[5] = QStringLiteral("TAN");
            source.dialogs->files = {inHome(QStringLiteral("%1.azt").arg(name))};
            ASSERT_EQ(module->ModuleFile(*source, true, false), FileResult::Done);
            source->calc.CModules.push_back(module);
        }
        ASSERT_TRUE(General::UseOverlay(*source, c.module, c.index));
        source->calc.currMod = c.earlierFile ? c.module : 0;
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        ASSERT_TRUE(General::PrefWrite(*source, source.settings, file));
        QByteArray bytes = file.data();
        if (c.earlierFile) bytes = asEarlierFile(bytes);
        ASSERT_TRUE(TestFiles::write(General::PrefPath(), bytes));
        if (c.removed) {
            ASSERT_TRUE(QFile::remove(inHome(QStringLiteral("%1.azt").arg(c.removed))));
        }

        TestMachine t;
        General::PrefLoad(*t, t.settings);
        const General::OverlayAt at = General::CurrentOverlay(*t);
        EXPECT_EQ(at.module, c.wantModule);
        EXPECT_EQ(at.index, c.wantIndex);
        ASSERT_TRUE(at);
        EXPECT_EQ(t->sim.USERASN, at.overlay->ASN);
        for (const char* name : {"first", "second"})
            QFile::remove(inHome(QStringLiteral("%1.azt").arg(name)));
    }
}

TEST_F(Preferences, WithoutAUsableFileTheMachineStaysAsItWas) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    FileSamples::fillSettings(source.settings);
    source->calc.CModules.push_back(FileSamples::module());
    QBuffer valid;
    valid.open(QIODevice::WriteOnly);
    ASSERT_TRUE(General::PrefWrite(*source, source.settings, valid));
    const QByteArray settings = valid.data().left(valid.data().indexOf("\x03ZTK"));

    struct Case {
        std::string name;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"wrong header", QByteArray("\x06XTK1.0") + settings.mid(7)},
        {"a module file's header", QByteArray("\x06ZTKMod") + settings.mid(7)},
        {"empty", QByteArray()}};
    for (qsizetype n = 7; n < settings.size(); ++n)
        cases.push_back({"cut at " + std::to_string(n), settings.left(n)});
    // The module count, before its one path ("None").
    ASSERT_TRUE(settings.endsWith(QByteArray::fromHex("3f80000000000004") + "None"));
    for (const char* count : {"4e6e6b28", "c0000000", "7fc00000"}) {
        QByteArray b = valid.data();
        b.replace(settings.size() - 12, 4, QByteArray::fromHex(count));
        cases.push_back({std::string("module count ") + count, b});
    }
    const QString cantLoad = QStringLiteral("Can't Load preferences !\n") + kKeptAs;
    const QString startsCold =
        QStringLiteral("\nThe calculator starts without the memory it holds.");

    TestMachine t;
    t->calc.CModules.push_back(FileSamples::module("plugged"));
    const QString before = dumpMachine(*t, t.settings);
    General::PrefLoad(*t, t.settings);  // no file at all
    EXPECT_EQ(dumpMachine(*t, t.settings), before);
    for (const Case& c : cases) {
        ASSERT_TRUE(TestFiles::write(General::PrefPath(), c.bytes));
        t.dialogs->messages.clear();
        General::PrefLoad(*t, t.settings);
        EXPECT_EQ(dumpMachine(*t, t.settings), before) << c.name;
        // One message: that it could not be loaded, and where it was kept.
        ASSERT_EQ(t.dialogs->messages.size(), 1) << c.name;
        const QString message = t.dialogs->messages[0];
        ASSERT_TRUE(message.startsWith(cantLoad) && message.endsWith(startsCold))
            << c.name << message.toStdString();
        EXPECT_EQ(TestFiles::read(message.mid(cantLoad.size()).chopped(startsCold.size())), c.bytes)
            << c.name;
        // The file stays in its place until the next save replaces it.
        EXPECT_EQ(TestFiles::read(General::PrefPath()), c.bytes) << c.name;
        t->kept.keep();
    }
}

TEST_F(Preferences, ADamagedMemoryImageLeavesTheSettingsLoadedAndTheFileKept) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    FileSamples::fillSettings(source.settings);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(General::PrefWrite(*source, source.settings, buffer));
    // Cut inside the image, before the overlay's place and the modules'
    // changes that follow it.
    const QByteArray damaged = buffer.data().chopped(1 + 7 + 8 + kNoChanges.size());
    ASSERT_TRUE(TestFiles::write(General::PrefPath(), damaged));

    TestMachine t;
    const QString memoryBefore = FileSamples::memoryImage(*t, true, true).toHex();
    General::PrefLoad(*t, t.settings);
    EXPECT_EQ(t->sim.Scale, 120);
    EXPECT_EQ(t->sim.KeyEquiv[0], "a");
    EXPECT_EQ(FileSamples::memoryImage(*t, true, true).toHex(), memoryBefore);
    // One message, which says what was loaded and where the file was kept:
    // no word of the record's own, nor that the file is another program's.
    ASSERT_EQ(t.dialogs->messages.size(), 1) << t.dialogs->messages.join('|').toStdString();
    const QString cantLoad = QStringLiteral("Can't Load Continous Memory !\n") + kKeptAs;
    const QString settingsOnly = QStringLiteral(
        "\nIts settings were loaded; the calculator starts without the memory it holds.");
    // The pointer stayed on what exists: the old user memory has no program 1.
    EXPECT_EQ(t->calc.currPrg, -1);

    // Kept byte for byte beside where it was, and out of the way of the quit;
    // why its memory was not taken: it is cut short.
    const QString why = QStringLiteral(
        "\nIt is cut short or damaged: it ends inside its overlay \"Current USER Assignment\".");
    const QString message = t.dialogs->messages.value(0);
    ASSERT_TRUE(message.startsWith(cantLoad) && message.endsWith(why + settingsOnly))
        << message.toStdString();
    const QString kept = message.mid(cantLoad.size()).chopped(why.size() + settingsOnly.size());
    EXPECT_EQ(QFileInfo(kept).absolutePath(), QFileInfo(General::PrefPath()).absolutePath());
    EXPECT_TRUE(QFileInfo(kept).fileName().contains(
        QRegularExpression("^Preferences-ZTK\\.prf\\.damaged-\\d{8}-\\d{6}$")));
    EXPECT_EQ(TestFiles::read(kept), damaged);
    EXPECT_EQ(TestFiles::read(General::PrefPath()), damaged);
    ASSERT_TRUE(General::PrefSave(*t, t.settings));
    EXPECT_EQ(TestFiles::read(kept), damaged);
}

// A file whose memory holds more than the calculator keeps (one another
// program wrote) loses only what is beyond the bounds: its programs come in,
// with the first 999 registers and the last 24 characters of ALPHA, and the
// one message names each bound. The file is kept aside as it was.
TEST_F(Preferences, AMemoryBeyondTheBoundsLoadsWhatFitsAndNamesTheBounds) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    source->calc.MREG = QStringList(Bounds::kRegisters, Cell::zero());
    source->calc.MREG.last() = Cell::number(7);
    const QString alpha = QStringLiteral("BCDEFGHIJKLMNOPQRSTUVWXY");
    source->calc.AlphaReg = alpha;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(General::PrefWrite(*source, source.settings, buffer));
    // One character more of ALPHA, and a register more after the last.
    QByteArray bytes = buffer.data();
    const QByteArray count = QByteArray::fromHex("44798000");  // 998, the last register's index
    const qsizetype at = bytes.indexOf("\x18" + alpha.toLatin1() + count);
    ASSERT_GE(at, 0);
    bytes.replace(at, 1 + 24 + 4,
                  "\x19"
                  "A" +
                      alpha.toLatin1() + QByteArray::fromHex("4479c000"));
    const auto cell = [](double value) {
        return FileSamples::bytesOf(
            [value](BinaryCodec& o) { o.writeShortString(Cell::number(value)); });
    };
    const qsizetype last = bytes.indexOf(cell(7));
    ASSERT_GE(last, 0);
    bytes.insert(last + cell(7).size(), cell(9));
    ASSERT_TRUE(TestFiles::write(General::PrefPath(), bytes));

    TestMachine t;
    General::PrefLoad(*t, t.settings);
    EXPECT_EQ(t->calc.MREG.size(), Bounds::kRegisters);
    EXPECT_EQ(t->calc.MREG.last(), Cell::number(7));
    EXPECT_EQ(t->calc.AlphaReg, alpha);
    ASSERT_EQ(t->calc.userMemory().Prg.size(), 2u);
    EXPECT_EQ(t->calc.userMemory().Prg[1]->Name, "TWO");
    EXPECT_EQ(t->sim.Scale, 120);
    const QString said = QStringLiteral(
        "The preferences file holds more than the calculator keeps.\n"
        "Its ALPHA register held 25 characters, the register keeps 24: the first was left out.\n"
        "Its memory held 1000 data registers, the calculator keeps 999: registers 999 and up were "
        "left out.\n"
        "The rest of its memory was loaded.\n"
        "It was kept as:\n");
    ASSERT_EQ(t.dialogs->messages.size(), 1);
    const QString message = t.dialogs->messages[0];
    ASSERT_TRUE(message.startsWith(said)) << message.toStdString();
    const QString kept = message.mid(said.size());
    EXPECT_TRUE(QFileInfo(kept).fileName().contains(
        QRegularExpression("^Preferences-ZTK\\.prf\\.long-\\d{8}-\\d{6}$")))
        << kept.toStdString();
    EXPECT_EQ(TestFiles::read(kept), bytes);
    // What was kept is saved whole.
    ASSERT_TRUE(General::PrefSave(*t, t.settings));
    TestMachine next;
    General::PrefLoad(*next, next.settings);
    EXPECT_TRUE(next.dialogs->messages.isEmpty());
    EXPECT_EQ(next->calc.MREG, t->calc.MREG);
}

TEST_F(Preferences, OnlyTheNewestFiveDamagedFilesAreKept) {
    const QString folder = QFileInfo(General::PrefPath()).absolutePath();
    TestMachine t;
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(TestFiles::write(General::PrefPath(), "damaged " + QByteArray::number(i)));
        General::PrefLoad(*t, t.settings);
        t->kept.keep();
    }
    const QStringList kept =
        QDir(folder).entryList({QStringLiteral("Preferences-ZTK.prf.damaged-*")}, QDir::Files);
    ASSERT_EQ(kept.size(), 5);
    QStringList contents;
    for (const QString& name : kept)
        contents << QString::fromLatin1(TestFiles::read(QDir(folder).filePath(name)));
    contents.sort();
    EXPECT_EQ(contents,
              QStringList({"damaged 2", "damaged 3", "damaged 4", "damaged 5", "damaged 6"}));
}

class FullDiskPreferences : public ::testing::TestWithParam<FullDisk::Kind> {};

// A full disk at quit: the save fails with its message, so the quit asks
// whether to close anyway, and the file that was there stays whole.
TEST_P(FullDiskPreferences, TheSaveFailsAndTheOldFileStays) {
    FullDisk disk(GetParam(), 1024);
    if (!disk.ready()) GTEST_SKIP() << disk.name() << " cannot be set up here";
    ConfigHomeGuard home(disk.path());
    TestMachine t;
    ASSERT_TRUE(General::PrefSave(*t, t.settings));
    const QByteArray old = TestFiles::read(General::PrefPath());
    ASSERT_GT(old.size(), 2000);
    FileSamples::fillMachine(*t);
    FileSamples::fillSettings(t.settings);
    ASSERT_TRUE(disk.fill());
    EXPECT_FALSE(General::PrefSave(*t, t.settings));
    EXPECT_EQ(t.dialogs->messages,
              QStringList{"Can't save Continous Memory !\nThe dik is full or you don't have "
                          "enough premissions"});
    EXPECT_EQ(TestFiles::read(General::PrefPath()), old);
}

INSTANTIATE_TEST_SUITE_P(Preferences, FullDiskPreferences, FullDisk::bothKinds(),
                         FullDisk::paramName);

// What stands where the preferences file goes and is no file is never
// opened (a pipe would block) nor replaced; the start says what it is.
TEST_F(Preferences, WhatIsNoFileIsNeitherReadNorReplacedAndToldForWhatItIs) {
    const QString path = General::PrefPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QString fifo = inHome("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
        {"a link to a named pipe", [&] { return QFile::link(fifo, path); }},
        {"a folder", [&] { return QDir().mkdir(path); }},
        {"a link to a device", [&] { return QFile::link("/dev/zero", path); }},
        {"a loop of links", [&] { return QFile::link(path, path); }},
        {"a link to nothing", [&] { return QFile::link(inHome("gone"), path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        const mode_t type = TestFiles::typeOf(path);
        TestMachine t;
        General::PrefLoad(*t, t.settings);
        EXPECT_EQ(t.dialogs->messages, QStringList{"Can't Load preferences !\n" + path + "\nis " +
                                                   c.what + ", not a file."});
        t.dialogs->messages.clear();
        EXPECT_FALSE(General::PrefSave(*t, t.settings));
        // The save says why, as the load did.
        EXPECT_EQ(t.dialogs->messages, QStringList{"Can't save preferences !\n" + path + "\nis " +
                                                   c.what + ", not a file."});
        EXPECT_EQ(TestFiles::typeOf(path), type);
        ASSERT_TRUE(QFileInfo(path).isDir() ? QDir().rmdir(path) : QFile::remove(path));
    }
    EXPECT_EQ(TestFiles::typeOf(fifo), mode_t(S_IFIFO));
}

TEST_F(Preferences, OutOfReachSettingsAreKeptInReach) {
    TestMachine source;
    source->sim.Scale = 100000;
    source.settings.FontSize = -3;
    source->calc.RegStat = -1;
    source->calc.currOvl = 7;
    ASSERT_TRUE(General::PrefSave(*source, source.settings));
    TestMachine t;
    General::PrefLoad(*t, t.settings);
    EXPECT_EQ(t->sim.Scale, 300);
    EXPECT_EQ(t.settings.FontSize, 1);
    EXPECT_EQ(t->calc.RegStat, 0);
    EXPECT_EQ(t->calc.currOvl, 0);
}

TEST_F(Preferences, SaveFailuresAreReported) {
    TestMachine t;
    // The folder cannot be made: a file stands where it should be.
    ASSERT_TRUE(TestFiles::write(inHome("TVK Software/ZTK"), "x"));
    EXPECT_FALSE(General::PrefSave(*t, t.settings));
    EXPECT_EQ(t.dialogs->messages, QStringList{"Can't save preferences !\n" + General::PrefPath() +
                                               "\ncannot be made: " + inHome("TVK Software/ZTK") +
                                               "\nis a file, not a folder."});
}

TEST_F(Preferences, ASavedFileIsNotOpenedUpToOthers) {
    TestMachine t;
    ASSERT_TRUE(General::PrefSave(*t, t.settings));
    QFile::setPermissions(General::PrefPath(), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(General::PrefSave(*t, t.settings));
    EXPECT_EQ(QFile::permissions(General::PrefPath()) &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
}

TEST_F(Preferences, SavedKeyEquivalencesSurviveARestart) {
    TestMachine first;
    General::StartUp(*first, first.settings);  // no file yet: the built-in table
    for (int k = 0; k < 39; ++k)
        ASSERT_EQ(first->sim.KeyEquiv[k], General::DefaultKeyEquiv(k)) << k;
    first->sim.KeyEquiv[3] = QStringLiteral("065");
    first->sim.KeyEquiv[4].clear();
    first->calc.MREG[0] = Cell::number(42);
    ASSERT_TRUE(General::PrefSave(*first, first.settings));

    TestMachine next;
    General::StartUp(*next, next.settings);
    EXPECT_EQ(next->sim.KeyEquiv, first->sim.KeyEquiv);
    EXPECT_EQ(next->calc.MREG[0], Cell::number(42));
}

// A file written before the workbench's settings left the machine, and
// before a file of ours knew its end (the fuzz seed of a filled machine kept
// from then), reads into the machine and the settings, and the two write it
// again byte for byte, as a file of ours now ends.
TEST_F(Preferences, AnEarlierFileComesBackByteForByteThroughTheWorkbenchSettings) {
    QFile seed(QStringLiteral(QXZTK_TEST_DATA "/../../fuzz/corpus/preferences/earlier-full"));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    const QByteArray earlier = seed.readAll();

    TestMachine t;
    QBuffer in;
    in.setData(earlier);
    in.open(QIODevice::ReadOnly);
    ASSERT_EQ(General::PrefRead(*t, t.settings, in), General::PrefReadResult::Whole);
    EXPECT_EQ(t.settings.FontType, "DejaVu Sans");
    EXPECT_EQ(t.settings.FontSize, 14);
    EXPECT_EQ(t.settings.WCoord, (std::array<int, 10>{20, 50, 300, 40, 500, 600, 0, 0, 0, 7}));
    EXPECT_EQ(t->sim.Scale, 120);
    EXPECT_TRUE(t.settings.bMemView);

    // As a file of ours: the header in lower case, the modules' changes
    // after the overlay's place.
    QBuffer again;
    again.open(QIODevice::WriteOnly);
    ASSERT_TRUE(General::PrefWrite(*t, t.settings, again));
    ASSERT_TRUE(earlier.startsWith("\x06ZTK1.0"));
    EXPECT_EQ(again.data().toHex(), ("\x06ztk1.0" + earlier.mid(7) + kNoChanges).toHex());
}

namespace {

// A file of size bytes that begins with the bytes given, zeros after them,
// as a sparse file would read; it counts the bytes read of it.
class LargeFile : public QIODevice {
  public:
    LargeFile(QByteArray start, qint64 size) : start_(std::move(start)), size_(size) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }
    qint64 bytesRead = 0;

  protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 n = std::min(max, size_ - pos());
        for (qint64 i = 0; i < n; ++i) {
            const qint64 at = pos() + i;
            data[i] = at < start_.size() ? start_[at] : '\0';
        }
        bytesRead += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray start_;
    qint64 size_;
};

}  // namespace

// What the file on disk lacks of the machine is told from as many of its
// bytes as the machine's own file would hold: a file of 2 GB that begins as
// that file lacks the memory, and no more of it is read than that.
TEST_F(Preferences, TheLossIsToldWithoutReadingMoreThanTheMachinesOwnFile) {
    TestMachine t;
    FileSamples::fillMachine(*t);
    const QByteArray image = General::PrefImage(*t, t.settings);
    ASSERT_FALSE(image.isEmpty());
    LargeFile same(image, image.size());
    EXPECT_EQ(General::PrefLostIn(*t, t.settings, same), General::PrefLoss::None);
    t.settings.WCoord[0] += 40;
    LargeFile moved(image, image.size());
    EXPECT_EQ(General::PrefLostIn(*t, t.settings, moved), General::PrefLoss::Settings);
    LargeFile large(image, qint64(2) << 30);
    EXPECT_EQ(General::PrefLostIn(*t, t.settings, large), General::PrefLoss::Memory);
    EXPECT_LE(large.bytesRead, image.size());
}

// After the current overlay's place, the plugged modules with changes their
// files lack: the next start plugs each in as it was, marked, over the file
// it was read from, where its file is gone, or with no file at all. A record
// cut short takes none of them, and the file counts as damaged.
TEST_F(Preferences, AModulesUnsavedChangesComeBackAfterTheOverlaysPlace) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plug.azt");
    const QString gone = dir.filePath("gone.azt");
    const QString kept = dir.filePath("saved.azt");
    const QString sin = QStringLiteral("SIN") + QChar(0) + "SIN" + QChar(0) + QChar(0);
    TestMachine t;
    t.dialogs->files = {file, gone, kept};
    const ModulePtr plug = FileSamples::module(QStringLiteral("PLUG"));
    const ModulePtr lost = FileSamples::module(QStringLiteral("GONE"));
    ASSERT_EQ(plug->ModuleFile(*t, true, false), FileResult::Done);
    ASSERT_EQ(lost->ModuleFile(*t, true, false), FileResult::Done);
    ASSERT_TRUE(QFile::remove(gone));
    auto fresh = std::make_shared<ModuleClass>();
    fresh->Name = QStringLiteral("FRESH");
    fresh->Ovl = {FileSamples::overlay(QStringLiteral("Fresh keys"))};
    const ModulePtr saved = FileSamples::module(QStringLiteral("SAVED"));
    ASSERT_EQ(saved->ModuleFile(*t, true, false), FileResult::Done);
    t->calc.CModules = {t->calc.CModules[0], plug, saved, lost, fresh};
    ASSERT_TRUE(General::UseOverlay(*t, 1, 0));
    (*plug->Ovl[0]->ASN)[0] = sin;
    General::MarkOverlayChanged(*t);
    lost->NeedSave = fresh->NeedSave = true;
    ASSERT_TRUE(General::UseOverlay(*t, 4, 0));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(General::PrefWrite(*t, t.settings, buffer));
    const QByteArray whole = buffer.data();

    const auto read = [](const QByteArray& bytes, TestMachine& into) {
        QBuffer in;
        in.setData(bytes);
        in.open(QIODevice::ReadOnly);
        return General::PrefRead(*into, into.settings, in);
    };
    TestMachine next;
    ASSERT_EQ(read(whole, next), General::PrefReadResult::Whole);
    EXPECT_TRUE(next.dialogs->messages.isEmpty());
    const auto& modules = next->calc.CModules;
    ASSERT_EQ(modules.size(), 5u);
    const struct {
        const char* name;
        QString path;
        bool marked;
    } expected[] = {
        {"PLUG", file, true}, {"SAVED", kept, false}, {"GONE", gone, true}, {"FRESH", "", true}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(modules[i + 1]->Name, expected[i].name);
        EXPECT_EQ(modules[i + 1]->FilePath, expected[i].path);
        EXPECT_EQ(modules[i + 1]->NeedSave, expected[i].marked);
    }
    EXPECT_EQ(modules[1]->Ovl[0]->ASN->value(0), sin);
    EXPECT_EQ(modules[1]->Prg.size(), 2u);
    EXPECT_EQ(next->sim.USERASN, modules[4]->Ovl[0]->ASN);

    // The file as the machine would write it again, and as an earlier one
    // without the modules' changes, which lacks settings only.
    QByteArray again = whole;
    QBuffer same(&again);
    same.open(QIODevice::ReadOnly);
    EXPECT_EQ(General::PrefLostIn(*t, t.settings, same), General::PrefLoss::None);
    const qsizetype record = whole.indexOf("\x06ZTKChg");
    ASSERT_GT(record, 0);
    QByteArray earlier = whole.left(record);
    QBuffer older(&earlier);
    older.open(QIODevice::ReadOnly);
    EXPECT_EQ(General::PrefLostIn(*t, t.settings, older), General::PrefLoss::Settings);

    for (const qsizetype cut : {record + 3, record + 20, qsizetype(whole.size()) - 1}) {
        SCOPED_TRACE(cut);
        TestMachine damaged;
        EXPECT_EQ(read(whole.left(cut), damaged), General::PrefReadResult::DamagedEnd);
        const auto& plugged = damaged->calc.CModules;
        ASSERT_EQ(plugged.size(), 3u);
        EXPECT_FALSE(plugged[1]->NeedSave);
        EXPECT_EQ(*plugged[1]->Ovl[0]->ASN, *FileSamples::overlay()->ASN);
        EXPECT_EQ(damaged.dialogs->messages,
                  QStringList{"Can't Find Application Module Previously Connected at\n" + gone});
    }
}

namespace {

// The editor's drafts as a test sets them; the memory is committed as it is.
struct HeldDrafts : EditorDrafts {
    Drafts held;
    void committed(VarsCalculator&) const override {}
    Drafts drafts() const override { return held; }
};

}  // namespace

// A file of ours knows its end: cut at the edge of a record after its image,
// with a record twice, or with one after the modules' changes that close it,
// it is damaged: its memory is loaded, the file kept aside and the user told
// so, and a module with no file, which only those changes kept, is not
// plugged in. An earlier file may end after its image or any whole record.
TEST_F(Preferences, AFileOfOursIsWholeOnlyWithEachOfItsRecordsOnce) {
    TestMachine source;
    source->calc.MREG[5] = Cell::number(7);
    auto fresh = std::make_shared<ModuleClass>();
    fresh->Name = QStringLiteral("FRESH");
    fresh->Prg = {FileSamples::program()};
    fresh->NeedSave = true;
    source->calc.CModules.push_back(fresh);
    HeldDrafts drafts;
    drafts.held.program = FileSamples::program(QStringLiteral("DRAFT"));
    source->setDrafts(&drafts);
    const QByteArray whole = General::PrefImage(*source, source.settings);
    source->setDrafts(nullptr);
    const qsizetype place = whole.lastIndexOf("\x06ZTKCur");
    const qsizetype draft = whole.lastIndexOf("\x06ZTKDft");
    const qsizetype changes = whole.lastIndexOf("\x06ZTKChg");
    ASSERT_TRUE(0 < place && place < draft && draft < changes);
    const QByteArray placeRecord = whole.mid(place, draft - place);
    const QByteArray withoutDrafts = whole.left(draft) + whole.mid(changes);
    const auto capitals = [](QByteArray bytes) { return bytes.replace(1, 6, "ZTK1.0"); };
    const struct {
        const char* name;
        QByteArray bytes;
        bool whole;
        size_t modules;  // user memory included
    } cases[] = {
        {"whole", whole, true, 2},
        {"cut before the overlay's place", whole.left(place), false, 1},
        {"cut before the drafts", whole.left(draft), false, 1},
        {"cut before the modules' changes", whole.left(changes), false, 1},
        {"the overlay's place twice", whole.left(draft) + placeRecord + whole.mid(draft), false, 1},
        {"the modules' changes twice", whole + whole.mid(changes), false, 2},
        {"the overlay's place after the modules' changes", whole + placeRecord, false, 2},
        {"an earlier file that ends after its image", capitals(whole.left(place)), true, 1},
        {"an earlier file that ends after the overlay's place", capitals(whole.left(draft)), true,
         1},
        {"an earlier file with the overlay's place twice",
         capitals(whole.left(draft) + placeRecord), false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TestFiles::write(General::PrefPath(), c.bytes));
        TestMachine t;
        General::PrefLoad(*t, t.settings);
        EXPECT_EQ(Cell::value(t->calc.MREG[5]), 7.0);
        ASSERT_EQ(t->calc.CModules.size(), c.modules);
        if (c.modules > 1) {
            EXPECT_EQ(t->calc.CModules[1]->Name, "FRESH");
        }
        const QStringList& messages = t.dialogs->messages;
        if (c.whole) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
            // Kept as a file of its own, the draft leaves the file.
            EXPECT_EQ(TestFiles::read(General::PrefPath()),
                      c.bytes == whole ? withoutDrafts : c.bytes);
        } else {
            ASSERT_EQ(messages.size(), 1) << messages.join('|').toStdString();
            EXPECT_TRUE(messages[0].startsWith(kEndLost)) << messages[0].toStdString();
            const QString keptAs = QStringLiteral("It was kept as:\n");
            ASSERT_TRUE(messages[0].contains(keptAs));
            EXPECT_EQ(TestFiles::read(messages[0].mid(messages[0].indexOf(keptAs) + keptAs.size())),
                      c.bytes);
            EXPECT_EQ(TestFiles::read(General::PrefPath()), c.bytes);
        }
        t->kept.keep();
    }
}

// The start keeps the last run's drafts in files of their own, says so in a
// note, then drops them from the file. Killed after any of those steps, the
// next start finds the drafts in the file again: each is kept in one file
// still, the one kept before when it was, and told once.
TEST_F(Preferences, ADraftKeptAtAStartKilledBeforeItWasDroppedIsKeptOnce) {
    TestMachine source;
    HeldDrafts drafts;
    drafts.held.program = FileSamples::program(QStringLiteral("DRAFT"));
    drafts.held.module = FileSamples::module(QStringLiteral("FRESH"));
    source->setDrafts(&drafts);
    const QByteArray withDrafts = General::PrefImage(*source, source.settings);
    source->setDrafts(nullptr);
    QDir config = QFileInfo(General::PrefPath()).absoluteDir();
    const auto kept = [&config](const char* stem) {
        return config.entryList({QString::fromLatin1(stem) + QStringLiteral(" *")}, QDir::Files);
    };
    const struct {
        const char* name;
        bool moduleFile;  // written before the kill
        bool note;        // added before the kill
    } kills[] = {
        {"after the program's file", false, false},
        {"after both files", true, false},
        {"after the note", true, true},
    };
    for (const auto& kill : kills) {
        SCOPED_TRACE(kill.name);
        ASSERT_TRUE(TestFiles::write(General::PrefPath(), withDrafts));
        {
            TestMachine killed;
            General::PrefLoad(*killed, killed.settings);
        }
        ASSERT_EQ(kept("Unsaved Program").size(), 1);
        ASSERT_EQ(kept("Unsaved Module").size(), 1);
        const QString noteBefore = EndNotes::standard().pending();
        // What the kill left: the file as it was, and what was done before.
        ASSERT_TRUE(TestFiles::write(General::PrefPath(), withDrafts));
        if (!kill.moduleFile) {
            ASSERT_TRUE(config.remove(kept("Unsaved Module")[0]));
        }
        if (!kill.note) EndNotes::standard().forget();

        TestMachine next;
        General::PrefLoad(*next, next.settings);
        EXPECT_EQ(kept("Unsaved Program").size(), 1);
        EXPECT_EQ(kept("Unsaved Module").size(), 1);
        const QString notes = EndNotes::standard().pending();
        EXPECT_EQ(notes.count(QStringLiteral("The last run ended before its quit")), 1)
            << notes.toStdString();
        if (kill.moduleFile) {
            EXPECT_EQ(notes, noteBefore);
        }
        // The drafts left the file.
        const QByteArray after = TestFiles::read(General::PrefPath());
        EXPECT_FALSE(after.contains("\x06ZTKDft") || after.contains("\x06ZTKMDf"));
        EndNotes::standard().forget();
        for (const char* stem : {"Unsaved Program", "Unsaved Module"})
            for (const QString& name : kept(stem))
                config.remove(name);
    }
}

// The program pointer on a module that the file kept with its changes comes
// back on it, in the place the module had among the plugged ones: whether
// its own file was moved away, it never had one, or its file is there.
TEST_F(Preferences, TheProgramPointerComesBackWithTheModuleThatHoldsIt) {
    const struct {
        const char* name;
        bool hasFile;
        bool fileMoved;
    } cases[] = {
        {"its file moved away", true, true},
        {"it never had a file", false, false},
        {"its file where it was", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine source;
        const ModulePtr held = FileSamples::module(QStringLiteral("HELD"));
        const ModulePtr after = FileSamples::module(QStringLiteral("AFTER"));
        if (c.hasFile) {
            source.dialogs->files = {inHome("held.azt")};
            ASSERT_EQ(held->ModuleFile(*source, true, false), FileResult::Done);
        }
        source.dialogs->files = {inHome("after.azt")};
        ASSERT_EQ(after->ModuleFile(*source, true, false), FileResult::Done);
        held->NeedSave = true;
        source->calc.CModules = {source->calc.CModules[0], held, after};
        ASSERT_GE(held->lastPrg(), 1);
        source->calc.currMod = 1;
        source->calc.currPrg = 1;
        source->calc.currLine = 1;
        ASSERT_TRUE(General::PrefSave(*source, source.settings));
        if (c.fileMoved) {
            ASSERT_TRUE(QFile::rename(inHome("held.azt"), inHome("elsewhere.azt")));
        }

        TestMachine t;
        General::PrefLoad(*t, t.settings);
        EXPECT_TRUE(t.dialogs->messages.isEmpty()) << t.dialogs->messages.join('|').toStdString();
        const auto& modules = t->calc.CModules;
        ASSERT_EQ(modules.size(), 3u);
        EXPECT_EQ(modules[1]->Name, "HELD");
        EXPECT_TRUE(modules[1]->NeedSave);
        EXPECT_EQ(modules[2]->Name, "AFTER");
        EXPECT_EQ((std::array{t->calc.currMod, t->calc.currPrg, t->calc.currLine}),
                  (std::array{1, 1, 1}));
        for (const char* name : {"held.azt", "elsewhere.azt", "after.azt"})
            QFile::remove(inHome(QString::fromLatin1(name)));
    }
}

// A preferences file that cannot be read, or that stands in a folder that
// cannot be read, is said for what it is and left alone: not kept aside as
// damaged, and never saved over by this run, also once it can be read
// again; the user is told why a save refuses. Root reads whatever the
// permissions say, so the test lowers the capabilities that let it.
TEST_F(Preferences, AFileThatCannotBeReadIsToldAndNeverSavedOver) {
    const QString path = General::PrefPath();
    const QString folder = QFileInfo(path).absolutePath();
    const struct {
        const char* name;
        QString closed;  // made mode 000 at the start
        QString toldOf;
    } cases[] = {
        {"the file", path, "The preferences file cannot be read (Permission denied):\n" + path},
        {"its folder", folder,
         "The folder of the preferences file cannot be read (Permission denied):\n" + folder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine source;
        FileSamples::fillMachine(*source);
        ASSERT_TRUE(General::PrefSave(*source, source.settings));
        const QByteArray saved = TestFiles::read(path);
        const mode_t mode = TestFiles::modeOf(c.closed);

        TestMachine t;
        const QString cold = dumpMachine(*t, t.settings);
        {
            PermissionsBind bind;
            if (!bind.ready()) GTEST_SKIP() << "permissions do not bind here";
            ASSERT_EQ(::chmod(QFile::encodeName(c.closed).constData(), 0), 0);
            General::PrefLoad(*t, t.settings);
            ASSERT_EQ(t.dialogs->messages.size(), 1);
            EXPECT_TRUE(t.dialogs->messages[0].startsWith("Can't Load preferences !\n" + c.toldOf))
                << t.dialogs->messages[0].toStdString();
            EXPECT_EQ(dumpMachine(*t, t.settings), cold);
            EXPECT_TRUE(General::PrefWouldLoseUnread(*t));
            EXPECT_FALSE(General::PrefStore(*t, General::PrefImage(*t, t.settings)));
        }
        // Readable again, the file is still not this run's to replace.
        ASSERT_EQ(::chmod(QFile::encodeName(c.closed).constData(), mode), 0);
        t.dialogs->messages.clear();
        EXPECT_FALSE(General::PrefSave(*t, t.settings));
        ASSERT_EQ(t.dialogs->messages.size(), 1);
        EXPECT_TRUE(t.dialogs->messages[0].startsWith(
            "Can't save preferences !\nThe preferences file could not be read when the "
            "calculator started"))
            << t.dialogs->messages[0].toStdString();
        EXPECT_FALSE(General::PrefStore(*t, General::PrefImage(*t, t.settings)));
        t->kept.keep();
        EXPECT_EQ(TestFiles::read(path), saved);
        EXPECT_EQ(QDir(folder).entryList({"*.damaged-*"}, QDir::Files), QStringList());
        // A run that could read it saves over it as ever.
        TestMachine next;
        General::PrefLoad(*next, next.settings);
        EXPECT_TRUE(next.dialogs->messages.isEmpty());
        EXPECT_TRUE(General::PrefSave(*next, next.settings));
    }
}
