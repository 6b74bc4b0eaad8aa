// The fuzzers' seed corpus is written by the calculator's own writers; this
// keeps it so, and replays every committed input (seeds and any inputs kept
// from fuzzing) through the same code the fuzz targets run.
// QXZTK_UPDATE_CORPUS=1 rewrites the seeds after a format change.

#include "../../fuzz/FuzzReaders.h"
#include "core/Cell.h"
#include "core/RecordIO.h"
#include "support/FileSamples.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using FuzzReaders::Outcome;

const QString kCorpus = QDir::cleanPath(QStringLiteral(QXZTK_TEST_DATA "/../../fuzz/corpus"));

// The reader is both the corpus folder and the key that replay() looks up; the name is the file in
// that folder.
struct Seed {
    QString reader;
    QString name;
    QByteArray bytes;
};

QByteArray preferencesOf(Machine& m, const WorkbenchSettings& w) {
    return FuzzReaders::detail::written([&](QIODevice& d) { General::PrefWrite(m, w, d); });
}

// Builds the seeds in memory from fixed samples. The bytes must come out the same on each run,
// because the test below compares them with the files byte for byte.
std::vector<Seed> seeds() {
    using FileSamples::bytesOf;
    // A program with a name but no lines, for the "empty" seed.
    ProgramClass ab;
    ab.Name = QStringLiteral("AB");
    Machine cold;
    General::Initialize(cold);
    Machine full;
    General::Initialize(full);
    FileSamples::fillMachine(full);
    WorkbenchSettings coldSettings;
    coldSettings.coldStart();
    // Starts from the cold settings, so whatever fillSettings leaves alone still has its cold
    // value.
    WorkbenchSettings fullSettings = coldSettings;
    FileSamples::fillSettings(fullSettings);
    Machine plugged;
    General::Initialize(plugged);
    plugged.calc.MREG = QStringList(3, Cell::zero());
    plugged.calc.CModules.push_back(FileSamples::module());  // never saved: "None"
    plugged.calc.CModules.push_back(FileSamples::module());
    plugged.calc.CModules.back()->FilePath = QStringLiteral("/nonexistent/field.azt");
    // User memory is index 0, so the pushed modules are 1 and 2, and the current one is the module
    // with a path.
    plugged.calc.currMod = 2;

    return {
        {"program", "empty", bytesOf([&](BinaryCodec& o) { RecordIO::writeProgram(o, ab); })},
        {"program", "sample",
         bytesOf([&](BinaryCodec& o) { RecordIO::writeProgram(o, *FileSamples::program()); })},
        {"overlay", "fresh",
         bytesOf([&](BinaryCodec& o) { RecordIO::writeOverlay(o, OverlayClass()); })},
        {"overlay", "sample",
         bytesOf([&](BinaryCodec& o) { RecordIO::writeOverlay(o, *FileSamples::overlay()); })},
        {"module", "empty",
         bytesOf([&](BinaryCodec& o) { RecordIO::writeModule(o, ModuleClass()); })},
        {"module", "sample",
         bytesOf([&](BinaryCodec& o) { RecordIO::writeModule(o, *FileSamples::module()); })},
        {"memory", "registers", FileSamples::memoryImage(full, true, false)},
        {"memory", "programs", FileSamples::memoryImage(full, false, true)},
        {"memory", "all", FileSamples::memoryImage(full, true, true)},
        {"preferences", "cold", preferencesOf(cold, coldSettings)},
        {"preferences", "full", preferencesOf(full, fullSettings)},
        {"preferences", "plugged", preferencesOf(plugged, coldSettings)},
    };
}

// A new reader needs a branch here as well as its rows in seeds(). An unknown folder name is
// reported and also returns Unstable, which fails the expectation in both tests.
Outcome replay(const QString& reader, const QByteArray& input) {
    if (reader == "program") return FuzzReaders::program(input);
    if (reader == "overlay") return FuzzReaders::overlay(input);
    if (reader == "module") return FuzzReaders::module(input);
    if (reader == "memory") return FuzzReaders::memory(input);
    if (reader == "preferences") return FuzzReaders::preferences(input);
    ADD_FAILURE() << "no reader " << reader.toStdString();
    return Outcome::Unstable;
}

// A file that cannot be opened reads as empty, so a missing seed shows up as a mismatch in the
// comparison and not as an error here.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(SeedCorpus, IsWhatTheWritersWrite) {
    const bool update = qEnvironmentVariableIsSet("QXZTK_UPDATE_CORPUS");
    for (const Seed& s : seeds()) {
        const QString path = QStringLiteral("%1/%2/%3").arg(kCorpus, s.reader, s.name);
        if (update) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            // A short write fails too. The file closes at the end of this block, which flushes it
            // before readFile opens the same path below.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(s.bytes) == s.bytes.size());
        }
        // Hex makes a mismatch readable in the failure output.
        EXPECT_EQ(readFile(path).toHex(), s.bytes.toHex()) << path.toStdString();
        // Replays the bytes just built, not the file, and accepts only Read: a refusal is fine for
        // a kept fuzzing input but not for a seed.
        EXPECT_EQ(replay(s.reader, s.bytes), Outcome::Read) << path.toStdString();
    }
}

// Walks the folders on disk, so inputs that seeds() does not know are replayed as well. The cuts
// are spaced to give at most 64 for each input: 63 bytes are cut at every length, while 640 bytes
// step by 11 and give 59 cuts.
TEST(SeedCorpus, EveryCommittedInputIsReadOrRefusedSafely) {
    int inputs = 0;
    for (const QString& reader : QDir(kCorpus).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(kCorpus + u'/' + reader);
        for (const QString& name : dir.entryList(QDir::Files)) {
            const QByteArray input = readFile(dir.filePath(name));
            EXPECT_NE(replay(reader, input), Outcome::Unstable)
                << reader.toStdString() << '/' << name.toStdString();
            // Cut short anywhere, a seed reads as something stable or not at all.
            for (qsizetype n = 0; n < input.size(); n += 1 + input.size() / 64)
                EXPECT_NE(replay(reader, input.left(n)), Outcome::Unstable)
                    << reader.toStdString() << '/' << name.toStdString() << " cut at " << n;
            ++inputs;
        }
    }
    // seeds() has twelve rows. Without this floor a missing corpus folder would list nothing and
    // the test would pass having replayed no input.
    EXPECT_GE(inputs, 12);
}
