/*
 * Checks how programs, overlays and modules are written to and read from streams and files, and
 * what is left of a record or a file when that fails. The first tests work on memory buffers:
 * exact bytes, round trips, then records cut short or damaged at every position. The OwnFiles
 * tests go through real files in a temporary folder, with a scripted dialog object that answers
 * the file chooser and collects the messages. Records are mostly compared by serializing them
 * again, so a field that is not stored needs a check of its own. The results Done, Cancelled and
 * Failed are kept apart throughout.
 */
#include "core/AtomicSave.h"
#include "core/BinaryCodec.h"
#include "core/RecordIO.h"
#include "support/FailingDevice.h"
#include "support/FileSamples.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace {

using FileSamples::bytesOf;

// Doubles as the equality test for programs: two records count as equal when they serialize alike.
// The file path and the return link are not stored, so a difference there goes unseen.
QByteArray programBytes(const ProgramClass& p) {
    return bytesOf([&](BinaryCodec& o) { RecordIO::writeProgram(o, p); });
}
QByteArray overlayBytes(const OverlayClass& ov) {
    return bytesOf([&](BinaryCodec& o) { RecordIO::writeOverlay(o, ov); });
}
// Covers the module with the programs and overlays it holds, but not its path or its unsaved mark,
// which callers compare separately where they matter.
QByteArray moduleBytes(const ModuleClass& mod) {
    return bytesOf([&](BinaryCodec& o) { RecordIO::writeModule(o, mod); });
}

// The marker keeps a file that cannot be opened apart from one that is empty, so a comparison
// fails with a telling value.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A short write counts as failure. The file is closed when f goes out of scope, so the bytes are
// flushed before a test reads them back.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The two texts differ only in the capital of the last word: programs and overlays use this one,
// modules the other. Tests compare whole messages, so the constants cannot be merged.
const QString kWrongFile = QStringLiteral("Can´t open the File\nIs not an qx-ztk File");
const QString kWrongModule = QStringLiteral("Can´t open the File\nIs not an qx-ztk file");

// The damaged variants of a valid record: cut short at every byte, and with
// each length or count made absurd.
std::vector<std::pair<QString, QByteArray>> damaged(const QByteArray& valid) {
    std::vector<std::pair<QString, QByteArray>> out;
    // Stops before the full size, so no variant in this group is the intact record.
    for (qsizetype n = 0; n < valid.size(); ++n)
        out.emplace_back(QStringLiteral("cut at %1").arg(n), valid.left(n));
    QByteArray wrongHeader = valid;
    // Byte 0 holds the header's length, 6, and the letters follow, so index 3 falls on the K of
    // ZTK.
    wrongHeader[3] = 'X';
    out.emplace_back("wrong header", wrongHeader);
    // Every 4-byte field after the header, in turn, replaced by absurd values.
    for (qsizetype at = 7; at + 4 <= valid.size(); ++at) {
        for (const char* h : {"4e6e6b28", "c0000000", "7fffffff"}) {
            QByteArray b = valid;
            b.replace(at, 4, QByteArray::fromHex(h));
            // A window that already held the value would leave the record intact, so it is
            // skipped.
            if (b != valid) out.emplace_back(QStringLiteral("%1 at %2").arg(h).arg(at), b);
        }
    }
    return out;
}

}  // namespace

// Pins the stored layout itself. A writer and a reader changed together would still pass the round
// trips, but files saved earlier would no longer read; this test is the one that fails then.
TEST(RecordFiles, GoldenBytes) {
    ProgramClass ab;
    ab.Name = QStringLiteral("AB");
    EXPECT_EQ(
        programBytes(ab).toHex(' '),
        QByteArray::fromHex("065a544b507267 0000000241 42 00000000 00000000 bf800000").toHex(' '));

    OverlayClass fresh;
    fresh.Name = QStringLiteral("O");
    QByteArray overlay = QByteArray("\x06ZTKOvl") + QByteArray::fromHex("000000014f 42040000");
    // A new overlay already has its 34 entries, and an empty one is written as four zero bytes.
    for (int i = 0; i < 34; ++i)
        overlay += QByteArray(4, '\0');
    EXPECT_EQ(overlayBytes(fresh).toHex(' '), overlay.toHex(' '));

    ModuleClass empty;
    EXPECT_EQ(moduleBytes(empty).toHex(' '),
              (QByteArray("\x06ZTKMod") +
               QByteArray::fromHex("00000000 00000000 00000000 00000000 bf800000 bf800000"))
                  .toHex(' '));
}

// Three records are written one after another into one buffer and read back in the same order.
// Each reader has to stop exactly at the end of its own record, or the next would begin in the
// wrong place; the buffer being at its end afterwards confirms it.
TEST(RecordFiles, EmbeddedRecordsRoundTrip) {
    TestMachine t;
    const ModulePtr original = FileSamples::module();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // The first flag chooses writing over reading. The second says that the record is embedded in
    // the stream passed along, so neither its own path nor the file chooser is used.
    ASSERT_EQ(original->Prg[0]->ProgramFile(*t, true, true, &buffer), FileResult::Done);
    ASSERT_EQ(original->Ovl[0]->OverlayFile(*t, true, true, &buffer), FileResult::Done);
    ASSERT_EQ(original->ModuleFile(*t, true, true, &buffer, QStringLiteral("/x/given.azt")),
              FileResult::Done);
    // The path given while writing is kept in the record but not in the bytes, which is why the
    // module read back below has none.
    EXPECT_EQ(original->FilePath, "/x/given.azt");

    buffer.seek(0);
    ProgramClass program;
    OverlayClass overlay;
    ModuleClass module;
    // Set beforehand so that the check below proves reading clears it.
    module.NeedSave = true;
    ASSERT_EQ(program.ProgramFile(*t, false, true, &buffer), FileResult::Done);
    ASSERT_EQ(overlay.OverlayFile(*t, false, true, &buffer), FileResult::Done);
    ASSERT_EQ(module.ModuleFile(*t, false, true, &buffer), FileResult::Done);
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_TRUE(t.dialogs->messages.isEmpty());

    EXPECT_EQ(program.Listing, original->Prg[0]->Listing);
    EXPECT_EQ(program.Instructions, original->Prg[0]->Instructions);
    EXPECT_EQ(program.FilePath, "");  // neither the path nor the return link is stored
    EXPECT_EQ(program.BackModIndex, -1);
    EXPECT_EQ(*overlay.ASN, *original->Ovl[0]->ASN);
    EXPECT_EQ(overlay.Name, "Survey keys");
    EXPECT_EQ(moduleBytes(module), moduleBytes(*original));
    EXPECT_EQ(module.indexOvl, 2);
    EXPECT_EQ(module.FilePath, "");
    EXPECT_FALSE(module.NeedSave);
    EXPECT_NE(module.Prg[0], original->Prg[0]);  // new records
}

// Whatever number of entries was stored, reading gives 34: fewer are padded with empty ones and
// the surplus is dropped. The entries must go into the existing array, because the machine holds
// the same one while the overlay is in use; a new array would leave it on the old assignments.
TEST(RecordFiles, OverlaysAlwaysHave34EntriesAndKeepTheirArray) {
    TestMachine t;
    for (int stored : {0, 1, 34, 40}) {
        OverlayClass source;
        source.ASN->resize(stored);
        // last() on an empty list is not allowed, so a stored count of 0 has no mark.
        if (stored) source.ASN->last() = QStringLiteral("LAST");
        const QByteArray bytes = overlayBytes(source);
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);

        OverlayClass target;
        target.Useit(*t);
        const AsnArray before = target.ASN;
        ASSERT_EQ(target.OverlayFile(*t, false, true, &buffer), FileResult::Done) << stored;
        EXPECT_EQ(target.ASN->size(), 34) << stored;
        EXPECT_EQ(target.ASN, before);
        EXPECT_EQ(t->sim.USERASN, before);
        // value() gives an empty string outside the range, which covers two of the counts: 0 asks
        // for index -1, and 40 asks for index 39, beyond the 34 kept. For 1 and 34 the mark is
        // found at 0 and 33.
        EXPECT_EQ(target.ASN->value(stored - 1), stored && stored <= 34 ? "LAST" : "") << stored;
    }
}

// Reads the damaged variants of the three kinds into a record that already holds data. A refusal
// must give exactly one message and leave the record as it was, so a reader may not store fields
// as it goes.
TEST(RecordFiles, DamagedRecordsAreRefusedAndChangeNothing) {
    TestMachine t;
    const ProgramClass keptProgram = *FileSamples::program(QStringLiteral("KEEP"));
    const OverlayClass keptOverlay = *FileSamples::overlay(QStringLiteral("KEEP"));
    ModuleClass keptModule = *FileSamples::module(QStringLiteral("KEEP"));
    keptModule.NeedSave = true;
    keptModule.FilePath = QStringLiteral("/kept");
    ProgramClass program;
    OverlayClass overlay;
    ModuleClass module;
    struct Kind {
        const char* name;
        QByteArray valid;
        // The overlay's reset copies the entries and not the pointer to them. Copying the pointer
        // would share one array between the record and its kept copy, and a bad read could then
        // alter both.
        std::function<void()> reset;
        std::function<FileResult(QIODevice*)> read;
        // What must survive a refused read. For the module, the path and the unsaved mark are
        // added by hand, as its bytes do not hold them.
        std::function<QByteArray()> state;
    };
    const Kind kinds[] = {
        {"program", programBytes(*FileSamples::program()), [&] { program = keptProgram; },
         [&](QIODevice* d) { return program.ProgramFile(*t, false, true, d); },
         [&] { return programBytes(program); }},
        {"overlay", overlayBytes(*FileSamples::overlay()),
         [&] { overlay.Name = keptOverlay.Name, *overlay.ASN = *keptOverlay.ASN; },
         [&](QIODevice* d) { return overlay.OverlayFile(*t, false, true, d); },
         [&] { return overlayBytes(overlay); }},
        {"module", moduleBytes(*FileSamples::module()), [&] { module = keptModule; },
         [&](QIODevice* d) { return module.ModuleFile(*t, false, true, d); },
         [&] { return moduleBytes(module) + module.FilePath.toUtf8() + char(module.NeedSave); }},
    };
    for (const Kind& k : kinds) {
        int refused = 0;
        for (const auto& [name, bytes] : damaged(k.valid)) {
            k.reset();
            const QByteArray before = k.state();
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            t.dialogs->messages.clear();
            const FileResult r = k.read(&buffer);
            if (r == FileResult::Done) continue;  // a change that still reads (a text's bytes)
            ++refused;
            EXPECT_EQ(r, FileResult::Failed) << k.name << ' ' << name.toStdString();
            EXPECT_EQ(k.state(), before) << k.name << ' ' << name.toStdString();
            ASSERT_EQ(t.dialogs->messages.size(), 1) << k.name << ' ' << name.toStdString();
            // Past its header the file is ours, cut short or damaged: it is
            // never told as another's.
            const bool ours = !name.startsWith("wrong") && bytes.size() >= 7;
            // A cut at 6 lacks part of the header and must be told as a foreign file; a cut at 7
            // has the header whole and must not be.
            EXPECT_EQ(
                t.dialogs->messages[0] == kWrongFile || t.dialogs->messages[0] == kWrongModule,
                !ours)
                << k.name << ' ' << name.toStdString() << ": "
                << t.dialogs->messages[0].toStdString();
        }
        // Every cut is refused, and so are most absurd fields.
        EXPECT_GT(refused, k.valid.size()) << k.name;
    }
}

// A file whose header is ours is cut short or damaged, and says where; only a
// wrong header tells a file of another kind.
TEST(RecordFiles, ACutOrDamagedFileOfOursSaysSo) {
    TestMachine t;
    const QByteArray program = programBytes(*FileSamples::program());
    const QByteArray module = moduleBytes(*FileSamples::module());
    // The second program's header spoiled, the module's own fields whole.
    QByteArray spoiled = module;
    // The inner search finds the first program and the outer one starts just after it, so the
    // second is hit. The replacement has the same six letters' length, which leaves the rest of
    // the module in place.
    spoiled.replace(spoiled.indexOf("ZTKPrg", spoiled.indexOf("ZTKPrg") + 1), 6, "ZTKPrX");
    // The first line's length made negative.
    QByteArray negative = program;
    // A text is stored as a four-byte length and then its bytes, so the length sits just before
    // the first LBL.
    negative.replace(negative.indexOf("LBL") - 4, 4, QByteArray::fromHex("ffffffff"));
    // Two kinds of fault are told apart: running out of bytes names the record it ends inside,
    // while bytes that are present but make no sense say that the record cannot be read.
    const QString cut = QStringLiteral(
        "Can´t open the File\nIt is cut short or damaged: it ends "
        "inside ");
    const QString damaged = QStringLiteral("Can´t open the File\nIt is damaged: ");
    const struct {
        const char* name;
        bool module;
        QByteArray bytes;
        // The message names the innermost record being read, with its name if that was already
        // read. Nine bytes are the header and half of the name's length, so there is no name to
        // give. A module cut just before an overlay's header has no overlay open yet, so the
        // module is named.
        QString says;
    } cases[] = {
        {"a program cut in its last line", false, program.chopped(3),
         cut + "its program \"AREA\"."},
        {"a program cut in its name", false, program.left(9), cut + "its program."},
        {"a program cut in its header", false, program.left(5), kWrongFile},
        {"a program whose line has a negative length", false, negative,
         damaged + "its program \"AREA\" cannot be read."},
        {"a module cut in its last overlay", true, module.chopped(1),
         cut + "its overlay \"Spare\"."},
        {"a module cut between its records", true, module.left(module.indexOf("ZTKOvl") - 1),
         cut + "its module \"Surveying\"."},
        {"a module whose program has a wrong header", true, spoiled,
         damaged + "its module \"Surveying\" cannot be read."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        t.dialogs->messages.clear();
        ProgramClass p;
        ModuleClass m;
        const FileResult r = c.module ? m.ModuleFile(*t, false, true, &buffer)
                                      : p.ProgramFile(*t, false, true, &buffer);
        EXPECT_EQ(r, FileResult::Failed);
        EXPECT_EQ(t.dialogs->messages, QStringList{c.says});
    }
}

// A valid overlay offered to the program and the module reader: sound bytes of the wrong kind give
// the foreign-file message, not the one for damage.
TEST(RecordFiles, AForeignRecordGivesItsMessage) {
    TestMachine t;
    QBuffer buffer;
    buffer.setData(overlayBytes(*FileSamples::overlay()));
    buffer.open(QIODevice::ReadOnly);
    ProgramClass program;
    EXPECT_EQ(program.ProgramFile(*t, false, true, &buffer), FileResult::Failed);
    // The refused read has moved the position, so the second reader needs the start again.
    buffer.seek(0);
    ModuleClass module;
    EXPECT_EQ(module.ModuleFile(*t, false, true, &buffer), FileResult::Failed);
    EXPECT_EQ(t.dialogs->messages, (QStringList{kWrongFile, kWrongModule}));
    // Without a stream there is nothing to read or write.
    EXPECT_EQ(program.ProgramFile(*t, true, true, nullptr), FileResult::Failed);
}

// Gives every test its own folder, removed with the fixture, and its own machine. A test sets the
// chooser's answer in the dialog's files list; left unset, it acts as a user who cancels.
class OwnFiles : public ::testing::Test {
  protected:
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
    TestMachine t;
};

// Without a path the save asks for a file and remembers the answer; later saves go straight there.
// The new record further down has no path, so its load asks again.
TEST_F(OwnFiles, SaveChoosesAFileOnceThenUsesIt) {
    auto program = FileSamples::program();
    program->FilePath.clear();
    t.dialogs->files = {file("area.pzt")};
    ASSERT_EQ(program->ProgramFile(*t, true, false), FileResult::Done);
    EXPECT_EQ(program->FilePath, file("area.pzt"));
    EXPECT_EQ(readFile(file("area.pzt")), programBytes(*program));

    // Changes the record so that the second save has to write different bytes; a save that did
    // nothing would otherwise pass.
    program->Listing.append(QStringLiteral("RTN"));
    ASSERT_EQ(program->ProgramFile(*t, true, false), FileResult::Done);  // no chooser now
    EXPECT_EQ(readFile(file("area.pzt")), programBytes(*program));

    ProgramClass loaded;
    t.dialogs->files = {file("area.pzt")};
    ASSERT_EQ(loaded.ProgramFile(*t, false, false), FileResult::Done);
    EXPECT_EQ(programBytes(loaded), programBytes(*program));
    EXPECT_EQ(loaded.FilePath, file("area.pzt"));
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
}

// Cancelling is a result of its own, with no message. The record must come out as it went in: the
// stale path stays, the module still counts as unsaved, and no file appears in the folder.
TEST_F(OwnFiles, ACancelledChooserIsNeitherSavedNorFailed) {
    auto overlay = FileSamples::overlay();
    overlay->FilePath = file("gone.ozt");  // stale: falls back to the chooser
    EXPECT_EQ(overlay->OverlayFile(*t, true, false), FileResult::Cancelled);
    EXPECT_EQ(overlay->FilePath, file("gone.ozt"));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    auto module = FileSamples::module();
    module->NeedSave = true;
    EXPECT_EQ(module->ModuleFile(*t, true, false), FileResult::Cancelled);
    EXPECT_TRUE(module->NeedSave);

    ProgramClass program;
    EXPECT_EQ(program.ProgramFile(*t, false, false), FileResult::Cancelled);
    EXPECT_EQ(program.FilePath, "");
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
}

TEST_F(OwnFiles, ChosenNamesWithoutExtensionGetTheirType) {
    auto overlay = FileSamples::overlay();
    t.dialogs->files = {file("Untitled")};
    ASSERT_EQ(overlay->OverlayFile(*t, true, false), FileResult::Done);
    // The path kept in the record has the extension too, so the next save finds the same file.
    EXPECT_EQ(overlay->FilePath, file("Untitled.ozt"));
    EXPECT_TRUE(QFile::exists(file("Untitled.ozt")));
}

TEST_F(OwnFiles, ReadFailures) {
    // A stored path that no longer names a file is forgotten, silently.
    ModuleClass module;
    module.FilePath = file("moved.azt");
    // Unlike a save, a read with a stale path does not fall back to the chooser: the result is
    // Failed, where an unanswered chooser would give Cancelled.
    EXPECT_EQ(module.ModuleFile(*t, false, false), FileResult::Failed);
    EXPECT_EQ(module.FilePath, "");
    module.FilePath = dir.path();  // a folder
    EXPECT_EQ(module.ModuleFile(*t, false, false), FileResult::Failed);
    // Nor a device or a pipe: reading one could wait for ever.
    ASSERT_EQ(mkfifo(file("pipe.azt").toLocal8Bit().constData(), 0600), 0);
    for (const QString& path : {file("pipe.azt"), QStringLiteral("/dev/zero")}) {
        module.FilePath = path;
        EXPECT_EQ(module.ModuleFile(*t, false, false), FileResult::Failed);
        // The failed read has dropped the stored path, so this time the chooser supplies it. A
        // file the user picked does deserve a message, which makes two for the two paths.
        t.dialogs->files = {path};
        EXPECT_EQ(module.ModuleFile(*t, false, false), FileResult::Failed);
    }
    EXPECT_EQ(t.dialogs->messages.size(), 2);  // only the chosen ones: "can't operate"
    t.dialogs->messages.clear();

    // A file of another kind: the record keeps its fields but names the file.
    ASSERT_TRUE(writeFile(file("keys.ozt"), overlayBytes(*FileSamples::overlay())));
    auto program = FileSamples::program();
    const QByteArray before = programBytes(*program);
    t.dialogs->files = {file("keys.ozt")};
    // Cleared so that the read asks the chooser instead of using the sample's own path.
    program->FilePath.clear();
    EXPECT_EQ(program->ProgramFile(*t, false, false), FileResult::Failed);
    EXPECT_EQ(programBytes(*program), before);
    EXPECT_EQ(program->FilePath, file("keys.ozt"));
    EXPECT_EQ(t.dialogs->messages, QStringList{kWrongFile});

    // A module read from its file is named after it and saved.
    const ModulePtr source = FileSamples::module();
    ASSERT_TRUE(writeFile(file("field.azt"), moduleBytes(*source)));
    ModuleClass plugged;
    plugged.NeedSave = true;
    plugged.FilePath = file("field.azt");
    ASSERT_EQ(plugged.ModuleFile(*t, false, false), FileResult::Done);
    EXPECT_EQ(plugged.FilePath, file("field.azt"));
    EXPECT_FALSE(plugged.NeedSave);
    // Only the module is tied to a file; the programs inside it are embedded and have no path of
    // their own.
    EXPECT_EQ(plugged.Prg[1]->FilePath, "");
}

// Each reader takes only its own kind among the program's files, all of
// which begin with "ZTK": any other gives its message and changes nothing.
TEST_F(OwnFiles, EachReaderRefusesTheOtherKindsOfFile) {
    const QString files = QStringLiteral(QXZTK_TEST_DATA "/drive/files/");
    // The last two kinds have no reader in the table below. They are there only to be refused, so
    // three of the fifteen pairs succeed.
    const QStringList all = {"area.pzt", "trig.ozt", "squares.azt", "state.mzt", "settings.prf"};
    // A sample record read from the path through its own file: "read", else
    // "changed" when the refusal changed it, else "".
    const auto outcome = [](auto record, auto bytes, auto read, const QString& path) {
        // Taken before the path is set; that is harmless, since the path is not among the bytes
        // compared.
        const QByteArray before = bytes(*record);
        record->FilePath = path;
        if (read(*record) == FileResult::Done) return QStringLiteral("read");
        return bytes(*record) != before ? QStringLiteral("changed") : QString();
    };
    const struct {
        const char* own;
        std::function<QString(const QString&)> read;
        QString message;
    } readers[] = {
        {"area.pzt",
         [&](const QString& path) {
             return outcome(
                 FileSamples::program(), programBytes,
                 [&](ProgramClass& r) { return r.ProgramFile(*t, false, false); }, path);
         },
         kWrongFile},
        {"trig.ozt",
         [&](const QString& path) {
             return outcome(
                 FileSamples::overlay(), overlayBytes,
                 [&](OverlayClass& r) { return r.OverlayFile(*t, false, false); }, path);
         },
         kWrongFile},
        {"squares.azt",
         [&](const QString& path) {
             return outcome(
                 FileSamples::module(), moduleBytes,
                 [&](ModuleClass& r) { return r.ModuleFile(*t, false, false); }, path);
         },
         kWrongModule},
    };
    for (const auto& reader : readers) {
        for (const QString& file : all) {
            SCOPED_TRACE(QStringLiteral("%1 read as %2").arg(file, reader.own).toStdString());
            t.dialogs->messages.clear();
            const QString got = reader.read(files + file);
            if (file == reader.own) {
                EXPECT_EQ(got, "read");
                continue;
            }
            EXPECT_EQ(got, "") << "read or changed";
            // Comparing the whole list also proves that there is one message and no second one.
            EXPECT_EQ(t.dialogs->messages, QStringList{reader.message});
        }
    }
}

// The folder does not exist and the save must not create it. The chosen path stays in the record
// even though the save failed, and the message shows it in full.
TEST_F(OwnFiles, AFileThatCannotBeCreatedIsAFailureWithItsPath) {
    auto program = FileSamples::program();
    t.dialogs->files = {file("no/such/folder/p.pzt")};
    program->FilePath.clear();
    EXPECT_EQ(program->ProgramFile(*t, true, false), FileResult::Failed);
    EXPECT_EQ(program->FilePath, file("no/such/folder/p.pzt"));
    EXPECT_EQ(t.dialogs->messages,
              QStringList{QStringLiteral("Error: Can´t operate with the file :\n") +
                          file("no/such/folder/p.pzt")});
}

// Looks only at write permission on the file as created on disk; whether others may read it is
// left open here.
TEST_F(OwnFiles, ANewFileIsNotWritableByOthers) {
    auto module = FileSamples::module();
    t.dialogs->files = {file("m.azt")};
    ASSERT_EQ(module->ModuleFile(*t, true, false), FileResult::Done);
    const auto perms = QFile::permissions(file("m.azt"));
    EXPECT_TRUE(perms & QFile::WriteOwner);
    EXPECT_FALSE(perms & QFile::WriteOther);
}

// Breaks the save off after every possible number of bytes. The old file must stay whole each
// time, which works only if the new bytes go elsewhere first and take its place once they are
// complete.
TEST_F(OwnFiles, AnInterruptedSaveLeavesTheOldFileIntact) {
    const QString path = file("field.azt");
    const ModulePtr old = FileSamples::module(QStringLiteral("OLD"));
    ASSERT_TRUE(writeFile(path, moduleBytes(*old)));
    const QByteArray oldBytes = readFile(path);
    const ModulePtr changed = FileSamples::module(QStringLiteral("NEW"));
    changed->Prg.push_back(FileSamples::program(QStringLiteral("MORE")));
    const qsizetype size = moduleBytes(*changed).size();

    // Ends one short of the full size, because with room for the whole record the save would
    // succeed.
    for (qsizetype room = 0; room < size; ++room) {
        const auto outcome = AtomicSave::write(path, [&](QIODevice& file) {
            FailingDevice device(room, &file);
            // The callback's false tells the atomic save to give up, which it reports as
            // WriteFailed.
            return changed->ModuleFile(*t, true, true, &device) == FileResult::Done;
        });
        ASSERT_EQ(outcome, AtomicSave::Outcome::WriteFailed) << room;
        ASSERT_EQ(readFile(path), oldBytes) << room;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"field.azt"});  // no leftovers

    // With the failures done, an ordinary save to the same path must still go through and replace
    // the old content.
    changed->FilePath = path;
    ASSERT_EQ(changed->ModuleFile(*t, true, false), FileResult::Done);
    EXPECT_EQ(readFile(path), moduleBytes(*changed));
}
