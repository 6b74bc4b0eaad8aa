/*
 * Runs the File menu commands for saving, loading, importing, exporting and printing against a
 * test machine, and checks what each leaves behind. A test puts the chooser's answer in
 * dialogs->files, calls the command, then reads dialogs->messages, the machine's memory and the
 * files in a temporary folder. Where a command must change nothing, the machine is dumped before
 * and after and the dumps are compared. A marker text in the display tells whether the command
 * reset the calculator's state. Files are made by hand, by the save commands, or by the tape and
 * export writers, so that one kind can be offered where another is expected.
 */
#include "shell/FileCommands.h"
#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "printer/model/ExportChoices.h"
#include "printer/model/TapeFile.h"
#include "printer/model/TextExport.h"
#include "support/EngineFakes.h"
#include "support/FileSamples.h"
#include "support/MachineDump.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

struct FileCommandsTest : ::testing::Test {
    // t is declared before changes, which is built from the machine in it; members are initialised
    // in the order of declaration, so the two must not be swapped. The folder is removed with its
    // contents when the fixture goes.
    TestMachine t;
    RecordingChanges changes{*t};
    QTemporaryDir dir;

    Machine& m() { return *t; }
    QString path(const QString& name) const { return dir.filePath(name); }
    // A message or error in the display, which ResetCalcState would clear.
    void showMessage() {
        m().setFlag(Flags::Message, true);
        m().calc.DispReg = Cell::text("KEEP");
    }
    bool messageShown() {
        // Both the flag and the text must still stand: a command that clears the flag or redraws
        // the display over the text makes this false.
        return m().flag(Flags::Message) && m().calc.DispReg == Cell::text("KEEP");
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
        // failed but runs on without the file.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(FileCommandsTest, EachMemoryFilePartRoundTrips) {
    TestMachine source;
    FileSamples::fillMachine(*source);
    const struct {
        const char* name;
        bool (*save)(Machine&);
        bool registers, programs;
    } cases[] = {
        {"registers", &FileCommands::MFileSaveMem, true, false},
        {"program memory", &FileCommands::MFileSavePrg, false, true},
        {"all", &FileCommands::MFileSaveAll, true, true},
    };
    // Each part is saved from one machine and loaded into another that holds different contents.
    // What the file carries must arrive, and what it doesn't carry must stay: after "registers",
    // ALPHA and the registers come from the source while the first program is still "MINE".
    for (const auto& c : cases) {
        // The name is given without an ending, and the save adds ".mzt" to it; the load below
        // needs the full name.
        source.dialogs->files = {path(c.name)};
        EXPECT_TRUE(c.save(*source)) << c.name;
        EXPECT_TRUE(QFile::exists(path(c.name) + ".mzt")) << c.name;

        TestMachine into;
        into->calc.AlphaReg = "MINE";
        into->calc.MREG = QStringList(3, Cell::number(7));
        into->calc.userMemory().Prg = {FileSamples::program("MINE")};
        const QString myRegisters = into->calc.MREG.join(',');
        into.dialogs->files = {path(c.name) + ".mzt"};
        EXPECT_TRUE(FileCommands::MFileLoadMem(*into)) << c.name;
        EXPECT_TRUE(into.dialogs->messages.isEmpty()) << c.name;
        EXPECT_EQ(into->calc.AlphaReg, c.registers ? source->calc.AlphaReg : "MINE") << c.name;
        EXPECT_EQ(into->calc.MREG.join(','),
                  c.registers ? source->calc.MREG.join(',') : myRegisters)
            << c.name;
        EXPECT_EQ(into->calc.userMemory().Prg[0]->Name, c.programs ? "ONE" : "MINE") << c.name;
    }
}

// A file of someone else's, and the program's own files of the other kinds,
// chosen in Load Memory File: the two messages, and the memory as it was.
TEST_F(FileCommandsTest, AForeignFileShowsBothMessagesAndChangesNothing) {
    write("foreign.mzt", "\x03XYZ\x01\x01 whatever follows");
    const QString files = QStringLiteral(QXZTK_TEST_DATA "/drive/files/");
    FileSamples::fillMachine(m());
    // Taken once before the loop, so each file is compared with the first state and a change made
    // by an earlier file can't go unseen.
    const QString before = dumpMachine(m());
    for (const QString& file : {path("foreign.mzt"), files + "area.pzt", files + "trig.ozt",
                                files + "squares.azt", files + "settings.prf"}) {
        SCOPED_TRACE(file.toStdString());
        t.dialogs->messages.clear();
        t.dialogs->files = {file};
        EXPECT_TRUE(FileCommands::MFileLoadMem(m()));
        EXPECT_EQ(t.dialogs->messages, (QStringList{" Not a qxztk Compatible Memory File",
                                                    "Memory File could not be Loaded"}));
        EXPECT_EQ(dumpMachine(m()), before);
    }

    // A file that isn't there gives only the general message; the one about compatibility needs
    // contents to judge.
    t.dialogs->messages.clear();
    t.dialogs->files = {path("missing.mzt")};
    EXPECT_TRUE(FileCommands::MFileLoadMem(m()));
    EXPECT_EQ(t.dialogs->messages, QStringList{"Memory File could not be Loaded"});
}

// A named pipe, a device or a socket chosen in Load Memory File is never
// opened (a pipe would block): the message says what it is, and the memory
// stays as it was.
TEST_F(FileCommandsTest, WhatIsNoFileIsToldForWhatItIs) {
    const QString pipe = path("pipe.mzt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString socket = path("socket.mzt");
    // bind is what makes the socket's entry in the folder, so nothing has to listen on it. The
    // descriptor stays open until the test ends, and the guard closes it even if an ASSERT returns
    // early.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(socket);
    // The comparison is strict to keep room for the ending zero. memcpy copies the name without
    // one, and the zeroed address supplies it: in a sun_path of 108 bytes, a name may have at most
    // 107.
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    FileSamples::fillMachine(m());
    const QString before = dumpMachine(m());
    // /dev/zero never comes to an end when read, so a load that did open it would have no natural
    // stop.
    const struct {
        QString path;
        const char* what;
    } cases[] = {{pipe, "a named pipe"}, {"/dev/zero", "a device"}, {socket, "a socket"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        t.dialogs->messages.clear();
        t.dialogs->files = {c.path};
        EXPECT_TRUE(FileCommands::MFileLoadMem(m()));
        EXPECT_EQ(t.dialogs->messages, QStringList{"Memory File could not be Loaded\n\n" + c.path +
                                                   "\nis " + c.what + ", not a file."});
        EXPECT_EQ(dumpMachine(m()), before);
    }
}

TEST_F(FileCommandsTest, ACancelledChooserDoesNothingAtAll) {
    showMessage();
    const QString before = dumpMachine(m());
    // No answer is put in dialogs->files, and that is what makes the chooser a cancelled one here.
    for (bool (*command)(Machine&) : {&FileCommands::MFileSaveMem, &FileCommands::MFileSavePrg,
                                      &FileCommands::MFileSaveAll, &FileCommands::MFileLoadMem}) {
        EXPECT_TRUE(command(m()));
        EXPECT_TRUE(messageShown());  // not even redrawn
    }
    EXPECT_EQ(dumpMachine(m()), before);
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    // A cancelled save must not leave even an empty file behind.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(FileCommandsTest, AFailedSaveSaysWhichPart) {
    const struct {
        bool (*save)(Machine&);
        const char* message;
    } cases[] = {
        {&FileCommands::MFileSaveMem, "Memory Registers could not be saved"},
        {&FileCommands::MFileSavePrg, "Program Memory could not be saved"},
        {&FileCommands::MFileSaveAll, "Memory could not be saved"},
    };
    for (const auto& c : cases) {
        t.dialogs->messages.clear();
        // The folder doesn't exist, so the file can't be created, whatever the rights of the user
        // running the test.
        t.dialogs->files = {path("no/such/folder/memory.mzt")};
        // Set again in each round, because the command before has already cleared it.
        showMessage();
        EXPECT_TRUE(c.save(m()));
        EXPECT_EQ(t.dialogs->messages, QStringList{c.message});
        EXPECT_FALSE(messageShown());  // redrawn after the message
    }
}

TEST_F(FileCommandsTest, ImportReadsTheFileAndResetsThePointer) {
    write("state.txt", "QX-ZTK version 1.0 Export (x)\n\nX =\t2\nName\tP\nFlag(55) =\tYES\n");
    // The printer flag starts clear so that the file's Flag(55) is a real change; were it already
    // set, no new face layout would be counted below.
    m().setFlag(Flags::Printer, false);
    t.dialogs->files = {path("state.txt")};
    showMessage();
    // Import returns false once it has read a file, even in part, and true when it was cancelled
    // or refused.
    EXPECT_FALSE(FileCommands::MFileImport(m()));
    EXPECT_EQ(m().calc.Stack[VarsCalculator::X], Cell::number(2));
    EXPECT_EQ(m().calc.userMemory().Prg.size(), 1u);
    EXPECT_EQ(m().calc.currPrg, -1);
    EXPECT_FALSE(messageShown());
    changes.flush();
    EXPECT_EQ(changes.count(Aspect::FaceShape), 1);  // the printer came: the face is laid out again

    // The same file again: the flag is already set, so the count, which runs on from the first
    // import, stays at 1.
    t.dialogs->files = {path("state.txt")};
    FileCommands::MFileImport(m());
    changes.flush();
    EXPECT_EQ(changes.count(Aspect::FaceShape), 1);
}

// The way a hostile user filled the memory past what a file keeps: the same
// file of 65533 programs imported twice. The second import stops at the
// bound and says so; the memory saves and loads; and a memory grown past the
// bound otherwise is not saved, with the reason.
TEST_F(FileCommandsTest, TheMemoryAnImportBuiltSavesAndLoads) {
    write("names.txt",
          "QX-ZTK version 1.0 Export (x)\n\n" + QByteArray("Name\tP\n").repeated(65533));
    // Imported programs are added to those already there. The first round gives 65533, the second
    // has room for 2 more up to 65535, and its other 65531 are left out.
    for (int i = 0; i < 2; ++i) {
        t.dialogs->files = {path("names.txt")};
        EXPECT_FALSE(FileCommands::MFileImport(m()));
    }
    EXPECT_EQ(m().calc.userMemory().Prg.size(), size_t(Bounds::kPrograms));
    // The messages aren't cleared between the rounds, so a list of exactly one also shows that the
    // first import said nothing.
    EXPECT_EQ(t.dialogs->messages,
              QStringList{"Text File Imported in part\n"
                          "The memory keeps 65535 programs: the further programs were left out."});

    t.dialogs->messages.clear();
    // This name already has its ending and the save adds no second one, as the load of the same
    // path shows.
    t.dialogs->files = {path("all.mzt")};
    FileCommands::MFileSaveAll(m());
    TestMachine loaded;
    loaded.dialogs->files = {path("all.mzt")};
    FileCommands::MFileLoadMem(*loaded);
    EXPECT_EQ(loaded->calc.userMemory().Prg.size(), size_t(Bounds::kPrograms));
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    EXPECT_TRUE(loaded.dialogs->messages.isEmpty());

    // Added directly to the list, past the bound that import keeps, to reach 65536.
    m().calc.userMemory().Prg.push_back(std::make_shared<ProgramClass>());
    t.dialogs->files = {path("over.mzt")};
    FileCommands::MFileSaveAll(m());
    EXPECT_EQ(t.dialogs->messages,
              QStringList{"Memory could not be saved\n"
                          "The memory holds 65536 programs, a file keeps 65535."});
    EXPECT_FALSE(QFile::exists(path("over.mzt")));
}

TEST_F(FileCommandsTest, ImportThatCannotReadChangesNothing) {
    // Cancelled: nothing at all.
    m().calc.currPrg = -2;
    EXPECT_TRUE(FileCommands::MFileImport(m()));
    EXPECT_EQ(m().calc.currPrg, -2);
    EXPECT_TRUE(t.dialogs->messages.isEmpty());

    // The message says why.
    write("memory.mzt", QByteArray("\x06ZTKMem\xbf\x80\0\0", 11));
    // The length 11 is given with the bytes above because the last two are zeros, where a plain C
    // string would end.
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"missing.txt", "missing.txt is not a file."},
        {"memory.mzt", "memory.mzt is not an export of this program: line 1 is not UTF-8 text."},
    };
    for (const auto& c : cases) {
        t.dialogs->messages.clear();
        t.dialogs->files = {path(c.name)};
        const QString before = dumpMachine(m());
        EXPECT_TRUE(FileCommands::MFileImport(m()));
        // The reason names the file without its folder, though the chooser answered with the full
        // path.
        EXPECT_EQ(t.dialogs->messages,
                  QStringList{QStringLiteral("Text File could not be Imported\n\n") + c.why});
        EXPECT_EQ(dumpMachine(m()), before) << c.name;
    }
}

// Only an export is imported. A notes file, a README and a paper tape saved
// with the tape's SAVE (whose PROMPT row begins like "Program Memory:") would
// empty ALPHA, the programs or the tape: each is refused with the reason and
// changes nothing. A real export beside them is imported.
TEST_F(FileCommandsTest, ImportReadsOnlyAnExport) {
    FileSamples::fillMachine(m());
    m().tape.append("PROMPT", "");
    m().tape.append("ALPHA", "***");
    write("notes.txt",
          "Programs to finish\nAlpha test on Tuesday\nPaper for the printer\nTape.Line\tkeep\n");
    write("README.md", "# Project\n\nProgram Memory: see below.\n\nX =\t5\n");
    {
        // The block closes the file at its end, so its contents are written out before the import
        // opens it by name; the export below is scoped for the same reason.
        QFile tape(path("tape.txt"));
        ASSERT_TRUE(tape.open(QIODevice::WriteOnly));
        ASSERT_TRUE(TapeFile::write(tape, m().tape.rows(), QDateTime::currentDateTime()));
    }
    TestMachine source;
    source->calc.Stack[VarsCalculator::X] = Cell::number(42);
    {
        QFile exported(path("export.txt"));
        ASSERT_TRUE(exported.open(QIODevice::WriteOnly));
        ASSERT_TRUE(TextExport::write(exported, *source, ExportChoices::initial(*source),
                                      QDateTime::currentDateTime()));
    }

    const QString before = dumpMachine(m());
    for (const QString name : {"notes.txt", "README.md", "tape.txt"}) {
        t.dialogs->messages.clear();
        t.dialogs->files = {path(name)};
        EXPECT_TRUE(FileCommands::MFileImport(m())) << name.toStdString();
        EXPECT_EQ(t.dialogs->messages,
                  QStringList{"Text File could not be Imported\n\n" + name +
                              " is not an export of this program: it does not begin with "
                              "the header line of an export."});
        EXPECT_EQ(dumpMachine(m()), before) << name.toStdString();
        // The tape must keep the two rows appended above, which are also the rows written to
        // tape.txt.
        EXPECT_EQ(m().tape.rowCount(), 2) << name.toStdString();
    }

    t.dialogs->messages.clear();
    t.dialogs->files = {path("export.txt")};
    EXPECT_FALSE(FileCommands::MFileImport(m()));
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    EXPECT_EQ(m().calc.Stack[VarsCalculator::X], Cell::number(42));
    EXPECT_EQ(m().calc.userMemory().Prg.size(), 2u);  // the export named no programs
}

// Each number as written, under either radix; what is no number is named
// with its line in one message, and its register is left as it was.
TEST_F(FileCommandsTest, ImportReadsEachNumberAsWrittenOrSaysWhichItCouldNot) {
    write("values.txt",
          "QX-ZTK version 1.0 Export (x)\n\nReg(01) =\t0,500\nReg(02) =\t16.12.2026\n"
          "Reg(03) =\t1 000,5\nReg(04) =\t\u22125\nReg(05) =\t0.500\n");
    for (const bool point : {true, false}) {
        m().setFlag(Flags::DecimalPoint, point);
        // Refilled with 7 each round, so results of the first radix can't pass for those of the
        // second. Register 0, which the file doesn't name, and register 2, whose value is refused,
        // must still hold 7.
        m().calc.MREG = QStringList(6, Cell::number(7));
        t.dialogs->messages.clear();
        t.dialogs->files = {path("values.txt")};
        EXPECT_FALSE(FileCommands::MFileImport(m()));
        const QStringList expected = {Cell::number(7),      Cell::number(0.5), Cell::number(7),
                                      Cell::number(1000.5), Cell::number(-5),  Cell::number(0.5)};
        EXPECT_EQ(m().calc.MREG, expected) << point;
        EXPECT_EQ(t.dialogs->messages,
                  QStringList{"Text File Imported in part\n"
                              "These values could not be read as numbers; their registers were "
                              "left as they were:\n"
                              "Line 4: \"16.12.2026\""});
    }
}

TEST_F(FileCommandsTest, ExportAndPrintOpenTheWindowInTheirMode) {
    std::vector<PrintingMode> opened;
    PrintingDone done = PrintingDone::Done;
    // Stands in for the window: it notes the mode it was opened in and returns done. It captures
    // by reference, so setting done before a call decides how that window closes.
    const auto open = [&](PrintingMode mode) {
        opened.push_back(mode);
        return done;
    };
    showMessage();
    EXPECT_TRUE(FileCommands::MFileExport(m(), open));
    EXPECT_FALSE(messageShown());  // exported: the state is reset
    showMessage();
    done = PrintingDone::Unused;
    EXPECT_TRUE(FileCommands::MFilePrint(m(), open));
    EXPECT_TRUE(messageShown());  // closed unused: nothing changed
    // The window ended the entry refused before it wrote: its OUT OF RANGE
    // stays shown.
    done = PrintingDone::EntryRefused;
    EXPECT_TRUE(FileCommands::MFileExport(m(), open));
    EXPECT_TRUE(messageShown());
    // Each command opened the window exactly once, including those that closed without doing
    // anything.
    EXPECT_EQ(opened,
              (std::vector{PrintingMode::Export, PrintingMode::Print, PrintingMode::Export}));

    // The two modes differ in title, in the caption of the action button and in page setup, which
    // is offered only for printing.
    const PrintingSetup exportSetup = printingSetup(PrintingMode::Export);
    EXPECT_EQ(exportSetup.title, "Export to Text File");
    EXPECT_EQ(exportSetup.doItCaption, "Export");
    EXPECT_FALSE(exportSetup.pageSetupVisible);
    const PrintingSetup printSetup = printingSetup(PrintingMode::Print);
    EXPECT_EQ(printSetup.title, "Print Setup");
    EXPECT_EQ(printSetup.doItCaption, "Print");
    EXPECT_TRUE(printSetup.pageSetupVisible);
}

}  // namespace
