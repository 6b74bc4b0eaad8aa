/*
 * Runs text scripts through a KeyDriver and compares what it prints with the expected output.
 * Golden scripts and their outputs lie in a data folder, and the calculator files they load are
 * rebuilt in memory here and compared byte for byte with the stored copies. A change in a file
 * format therefore shows up in the file test as well as in the scripts that read those files. The
 * remaining tests use short inline scripts or call the driver directly.
 */
#include "qxztk-drive/KeyDriver.h"
#include "core/BinaryCodec.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/ManualTimers.h"
#include "core/ModuleClass.h"
#include "core/Preferences.h"
#include "core/RecordIO.h"
#include "core/WorkbenchSettings.h"
#include "support/FileSamples.h"
#include "support/KeyScript.h"
#include "support/QtPrint.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kDriveData = QStringLiteral(QXZTK_TEST_DATA "/drive");

// Relative file names are taken from the scripts' folder.
QString drive(const QString& script) {
    // Declared before the driver, so the C locale holds for the driver's whole life and the output
    // does not depend on the computer's settings. Each call makes a new driver, so scripts share
    // no calculator state.
    CLocaleGuard locale;
    KeyDriver driver;
    driver.setFolder(kDriveData);
    return runScript(driver, script);
}

ProgramPtr program(const char* name, const QStringList& lines) {
    auto p = std::make_shared<ProgramClass>();
    p->Name = QString::fromLatin1(name);
    p->Listing = lines;
    return p;
}

// Stores all fields under one key number as a single string with zero characters between them: SQ,
// SQ, CUBE, CU becomes one entry with three separators.
OverlayPtr overlay(const char* name, int key, const QStringList& fields) {
    auto o = std::make_shared<OverlayClass>();
    o->Name = QString::fromLatin1(name);
    (*o->ASN)[key] = fields.join(QChar(0));
    return o;
}

// The files the golden scripts read (files/ beside them), as the calculator's
// own writers write them. QXZTK_UPDATE_DRIVE_FILES=1 writes them anew.
std::vector<std::pair<QString, QByteArray>> driveFiles() {
    using FileSamples::bytesOf;
    // CUBE's ROM line holds three statements split by carriage returns, then a zero character and
    // a further text. The zero is added as a QChar because a plain C string would end there when
    // converted.
    ModuleClass squares;
    squares.Name = QStringLiteral("Squares");
    squares.Description = QStringLiteral("Powers by script");
    squares.Prg = {program("SQ", {"LBL\"SQ\"", "ROM RB:SR(1) = SR(1) * SR(1)", "RTN"}),
                   program("CUBE", {"LBL\"CUBE\"",
                                    "ROM RB:Dim x As Double\rx = SR(1)\rSR(1) = x * x * x" +
                                        QString(QChar(0)) + "x times x times x",
                                    "RTN"})};
    squares.Ovl = {overlay("Squares keys", 0, {"SQ", "SQ", "CUBE", "CU"})};
    const ProgramPtr area = program("AREA", {"LBL\"AREA\"", "X^2", "PI", "*", "END"});
    const OverlayPtr trig = overlay("Trig", 7, {"ASIN", "AS", "ACOS", "AC"});

    Machine state;
    General::Initialize(state);
    // Five registers, of which 2 and 3 keep their zero, so the image holds a number, a text, a
    // negative fraction and untouched cells.
    state.calc.MREG = QStringList(5, Cell::zero());
    state.calc.MREG[0] = Cell::number(2);
    state.calc.MREG[1] = Cell::text(QStringLiteral("ABC"));
    state.calc.MREG[4] = Cell::number(-0.125);
    state.calc.userMemory().Prg = {program("TWICE", {"LBL\"TWICE\"", "2", "*", "END"})};

    Machine settings;
    General::Initialize(settings);
    // A cold start shows four decimals, as the 3.0000 in the last test does, so Digits4 is cleared
    // before Digits2 is set.
    settings.setFlag(Flags::Digits4, false);
    settings.setFlag(Flags::Digits2, true);  // FIX 2
    settings.calc.Stack[VarsCalculator::X] = Cell::number(3.14159);
    QBuffer prf;
    // The buffer has to be open for writing before PrefWrite; its bytes are taken from data()
    // afterwards.
    prf.open(QIODevice::WriteOnly);
    WorkbenchSettings workbench;
    workbench.coldStart();
    General::PrefWrite(settings, workbench, prf);

    return {
        {"squares.azt", bytesOf([&](BinaryCodec& o) { RecordIO::writeModule(o, squares); })},
        {"area.pzt", bytesOf([&](BinaryCodec& o) { RecordIO::writeProgram(o, *area); })},
        {"trig.ozt", bytesOf([&](BinaryCodec& o) { RecordIO::writeOverlay(o, *trig); })},
        {"state.mzt", FileSamples::memoryImage(state, true, true)},
        {"settings.prf", prf.data()},
    };
}

// A file that cannot be opened reads as empty, so the caller's comparison reports it as a
// mismatch.
QByteArray bytesIn(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(KeyDriver, TheScriptsFilesAreTheWritersOwn) {
    // Only the variable's presence counts, so setting it to 0 also rewrites the files.
    const bool update = qEnvironmentVariableIsSet("QXZTK_UPDATE_DRIVE_FILES");
    for (const auto& [name, bytes] : driveFiles()) {
        const QString path = kDriveData + QStringLiteral("/files/") + name;
        if (update) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            // f lives only inside this block, so it is closed and its data written out before the
            // comparison below reads the file back. A short write ends the test.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        // Compared as hex so that a failure prints readable bytes. The check also runs after an
        // update.
        EXPECT_EQ(bytesIn(path).toHex(), bytes.toHex()) << path.toStdString();
    }
}

// Every script in the data folder with the output beside it.
TEST(KeyDriver, GoldenScripts) {
    const QDir dir(kDriveData);
    const QStringList scripts = dir.entryList({QStringLiteral("*.drive")}, QDir::Files);
    // Without this an empty or misplaced folder would let the loop run zero times and the test
    // pass.
    ASSERT_FALSE(scripts.isEmpty());
    for (const QString& name : scripts) {
        SCOPED_TRACE(name.toStdString());
        // Only the last suffix is dropped, so a.b.drive is paired with a.b.expected. A script
        // without its output file ends the whole test, not just its own turn.
        const QString expectedPath = dir.filePath(QFileInfo(name).completeBaseName() + ".expected");
        ASSERT_TRUE(QFile::exists(expectedPath));
        EXPECT_EQ(drive(readScriptFile(dir.filePath(name))), readScriptFile(expectedPath));
    }
}

// A program file with a line no key makes, read as the menus read it: the
// load names the line, and a run stops at it.
TEST(KeyDriver, ALoadNamesTheLinesARunCannotEnter) {
    QTemporaryDir dir;
    // A full path, so the scripts' folder set in drive() does not affect it.
    const QString path = dir.filePath(QStringLiteral("hand-made.pzt"));
    const ProgramPtr made = program("HM", {"LBL\"HM\"", "7", "12 34,5", "8"});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(FileSamples::bytesOf([&](BinaryCodec& o) { RecordIO::writeProgram(o, *made); }));
    // Closed before the script runs, so that the driver reads the complete file and not a part
    // still held in the buffer.
    file.close();
    const QString out =
        drive(QStringLiteral("load ") + path + QStringLiteral("\nkey 84\nrun\nshow\n"));
    EXPECT_TRUE(out.contains(QStringLiteral("Line 003 of \"HM\": \"12 34,5\"")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("display=|NONEXISTENT|"))) << out.toStdString();
}

TEST(KeyDriver, BadCommandsPrintAnErrorAndTheDriverGoesOn) {
    // Five of these lines are wrong and each must print exactly one error, in order. The others
    // must print nothing: the indented comment, the key with a comment behind it, and list. Flag
    // 56 is already out of range.
    const QString out =
        drive(QStringLiteral("frobnicate 3\nkey 99\nwait soon\nkeys\n  # note\n"
                             "sf 56\nkey 72 # one\nlist\n"));
    EXPECT_EQ(out, QStringLiteral("error: unknown command: frobnicate\n"
                                  "error: key: no key has the code 99\n"
                                  "error: wait: not a number of milliseconds: soon\n"
                                  "error: keys: no key code\n"
                                  "error: sf: no flag 56\n"));
}

TEST(KeyDriver, RunReturnsAtOnceWhenNoProgramRuns) {
    CLocaleGuard locale;
    KeyDriver driver;
    driver.runPrograms();
    // The clock still reads 0, so the call returned without letting any time pass.
    EXPECT_EQ(driver.clock().nowMs(), 0);
    driver.machine().sim.bRun = true;  // a run that never ends by itself
    // The argument caps the run in milliseconds of the driver's own clock. That clock stood at 0,
    // so it may not read more than 5000 afterwards.
    driver.runPrograms(5000);
    EXPECT_LE(driver.clock().nowMs(), 5000);
}

TEST(KeyDriver, KeyCodesAndTypedKeysAddUp) {
    // The same sum, 1 plus 2, entered as four key codes and as four typed characters. The doubled
    // backslash leaves the two characters \r in the script, for the driver itself to turn into a
    // key.
    const QString keyed = drive(QStringLiteral("keys 72 41 73 61\nshow\n"));
    const QString typed = drive(QStringLiteral("type 1\\r2+\nshow\n"));
    // Only the start of the output is spelled out here; the comparison below then requires both
    // scripts to agree on all of it.
    EXPECT_TRUE(keyed.startsWith(QStringLiteral("display=| 3.0000     |\nX=r|+3.000000000E+00\n")))
        << keyed.toStdString();
    EXPECT_EQ(typed, keyed);
}

}  // namespace
