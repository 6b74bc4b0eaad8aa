/*
 * Checks the text export of a calculator's state: its header line, the exact bytes of its
 * sections, and what happens when writing fails or the file dialog is cancelled. A fixture fills a
 * machine with a little of everything, and most tests pass a set of export choices to a helper
 * that writes into memory and returns the bytes. Moment and locale are fixed there, so the output
 * can be compared as a whole. The last test goes through the file dialog instead and checks the
 * result code and the messages shown.
 */
#include "printer/model/TextExport.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "printer/model/ExportChoices.h"
#include "support/Choices.h"
#include "support/FailingDevice.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

// A fixed moment and the C locale keep the header the same on every computer; hour, minute and
// second differ, so a mix-up would show.
const QDateTime kWhen(QDate(2024, 3, 5), QTime(14, 7, 9));
const QLocale kLocale = QLocale::c();

// A cold-started machine (FIX 4, "." radix with "," grouping) holding a bit
// of everything.
struct TextExportTest : ::testing::Test {
    TestMachine t;

    void SetUp() override {
        Machine& m = *t;
        m.calc.AlphaReg = QStringLiteral("HELLO");
        // Slot 0 is exported as Last X, then 1 to 4 as X, Y, Z and T: pi is X and 1234.5 is Z. The
        // export lists them from T down to X, with Last X at the end.
        m.calc.Stack = {Cell::number(4), Cell::number(std::numbers::pi),
                        Cell::text(QStringLiteral("ABC")), Cell::number(1234.5), Cell::zero()};
        // The middle register is an empty string, which the export writes as an empty quoted text,
        // not as a number.
        m.calc.MREG = {Cell::number(1.5), QString(), Cell::zero()};
        m.setFlag(25, true);
        m.setFlag(Flags::User, true);
        auto one = std::make_shared<ProgramClass>();
        one->Name = QStringLiteral("ONE");
        // The null character goes in as a QChar because one inside a C string literal would end
        // the text there. The last line carries a CR, which must not split its record.
        one->Listing = {QStringLiteral("LBL \"ONE\""), QStringLiteral("PI") + QChar(0) + "pi",
                        QStringLiteral("ROM RB:A\rB")};
        // A program without any lines still exports its name and the blank line after it.
        auto empty = std::make_shared<ProgramClass>();
        empty->Name = QStringLiteral("EMPTY");
        m.calc.userMemory().Prg = {one, empty};
        (*m.sim.USERASN)[0] =
            QStringLiteral("SIN") + QChar(0) + "SIN" + QChar(0) + "ASIN" + QChar(0) + "ASIN";
        (*m.sim.USERASN)[33] = QStringLiteral("X≠Y?") + QChar(0) + "≠" + QChar(0) + QChar(0);
        m.tape.append(QStringLiteral("1.0000"), QStringLiteral("***"));
        m.tape.append(QString(), QStringLiteral("\"TXT"));
    }

    // Returns the raw bytes, so line ends, tabs and null characters can be compared exactly. A
    // failed write marks the test as failed but still returns what was written.
    QByteArray exported(const ExportChoices& c) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        EXPECT_TRUE(TextExport::write(out, *t, c, kWhen, kLocale));
        return out.data();
    }
};

// The header names the moment and the marks the values were written with,
// which the import reads back before any value.
TEST_F(TextExportTest, HeaderNamesTheMomentAndTheMarks) {
    const QString moment = kLocale.toString(kWhen.date(), QLocale::LongFormat) + " : " +
                           kLocale.toString(kWhen.time(), QLocale::LongFormat);
    EXPECT_TRUE(moment.contains("2024")) << moment.toStdString();
    EXPECT_TRUE(moment.contains("14:07:09")) << moment.toStdString();
    const struct {
        // The first mark is true for a decimal point and false for a comma; the second turns digit
        // grouping on, with the other character as separator.
        ValueInput::Marks marks;
        const char* sample;
    } cases[] = {
        {{true, true}, "1,234.5"},
        {{false, true}, "1.234,5"},
        {{true, false}, "1234.5"},
        {{false, false}, "1234,5"},
    };
    for (const auto& c : cases) {
        const QString header = TextExport::headerLine(kWhen, kLocale, c.marks);
        EXPECT_EQ(header,
                  "QX-ZTK version 1.0 Export (" + moment + "; numbers as " + c.sample + ")");
        const auto read = TextExport::headerMarks(header);
        // Has to be an ASSERT, since the optional is dereferenced right after.
        ASSERT_TRUE(read) << c.sample;
        EXPECT_EQ(read->point, c.marks.point) << c.sample;
        EXPECT_EQ(read->grouping, c.marks.grouping) << c.sample;
    }
    // An export written before the header told its marks tells none.
    EXPECT_FALSE(TextExport::headerMarks(QString("QX-ZTK version 1.0 Export (" + moment + ")")));
    // The note about the marks is not enough: a line without the export's own opening words is
    // refused.
    EXPECT_FALSE(TextExport::headerMarks(u"Notes (numbers as 1,234.5)"));
}

TEST_F(TextExportTest, FilesAreByteExactForEachChoice) {
    // The expected keyboard section. The fixture sets assignments 0 and 33, which are the first
    // and last entries of this order: key 11 and key 41.
    const QString keys = [] {
        // The 34 assignable keys' codes in face key order.
        const int codes[] = {11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 32, 33, 34, 35, 42, 43, 44,
                             51, 52, 53, 54, 61, 62, 63, 64, 71, 72, 73, 74, 81, 82, 83, 84, 41};
        QString s;
        for (int code : codes) {
            s += "key(" + QString::number(code) + ")\t";
            // A record has four fields after the key code, so an unassigned key still gets its
            // three tabs. The null characters between the stored fields become tabs.
            if (code == 11)
                s += "SIN\tSIN\tASIN\tASIN";
            else if (code == 41)
                s += "X≠Y?\t≠\t\t";
            else
                s += "\t\t\t";
            s += '\n';
        }
        return s;
    }();
    // The choices are built once, from the fixture's first machine, while setup runs later on each
    // case's own machine. In "main unticked" the alpha and stack ticks have no effect without
    // main.
    const struct {
        const char* name;
        ExportChoices choices;
        std::function<void(Machine&)> setup;
        QString body;  // after the header line
    } cases[] = {
        {"all unticked", none(), {}, "\n"},
        {"defaults",
         ExportChoices::initial(*t),
         {},
         "\nAlpha Register =\t\"HELLO\"\n\nStack Registers:\nT =\t0.0000\nZ =\t1,234.5000\n"
         "Y =\t\"ABC\"\nX =\t3.1416\n\nLast X =\t4.0000\n\n"},
        {"main unticked",
         with([](ExportChoices& c) { c.alpha = true, c.stack.fill(true); }),
         {},
         "\n"},
        {"stack Y only",
         with([](ExportChoices& c) { c.main = true, c.stack[2] = true; }),
         {},
         "\nStack Registers:\nY =\t\"ABC\"\n\n"},
        {"last X only",
         with([](ExportChoices& c) { c.main = true, c.stack[0] = true; }),
         {},
         "\nLast X =\t4.0000\n\n"},
        {"SCI mode values",
         with([](ExportChoices& c) { c.main = true, c.stack[1] = c.stack[0] = true; }),
         [](Machine& m) { m.setFlag(Flags::Fix, false); },
         "\nStack Registers:\nX =\t+3.141592654E+00\n\nLast X =\t+4.000000000E+00\n\n"},
        {"comma radix with grouping",
         with([](ExportChoices& c) { c.main = true, c.stack[3] = true; }),
         [](Machine& m) { m.setFlag(Flags::DecimalPoint, false); },
         "\nStack Registers:\nZ =\t1.234,5000\n\n"},
        {"all registers",
         with([](ExportChoices& c) { c.registers = true; }),
         {},
         "\nReg(00) =\t1.5000\nReg(01) =\t\"\"\nReg(02) =\t0.0000\n\n"},
        {"register range beyond the last",
         with([](ExportChoices& c) {
             // Only registers 0 to 2 exist, so the range 1 to 300 ends at 2 without an error or
             // filler lines.
             c.registers = true, c.allRegisters = false, c.registerFrom = 1, c.registerTo = 300;
         }),
         {},
         "\nReg(01) =\t\"\"\nReg(02) =\t0.0000\n\n"},
        {"inverted register range",
         with([](ExportChoices& c) {
             // A range from 5 to 3 is not turned round: it selects nothing, and just the section's
             // closing blank line is left.
             c.registers = true, c.allRegisters = false, c.registerFrom = 5, c.registerTo = 3;
         }),
         {},
         "\n\n"},
        {"no registers at all", with([](ExportChoices& c) { c.registers = true; }),
         [](Machine& m) { m.calc.MREG.clear(); }, "\n\n"},
        {"flags 25..40 give 25..29",
         with([](ExportChoices& c) {
             // The flags stop at 29 even though the range asks for 40.
             c.flags = true, c.allFlags = false, c.flagFrom = 25, c.flagTo = 40;
         }),
         {},
         "\nFlag(25) =\tYES\nFlag(26) =\tNO\nFlag(27) =\tYES\nFlag(28) =\tYES\n"
         "Flag(29) =\tYES\n\n"},
        {"programs",
         with([](ExportChoices& c) { c.programs = true; }),
         {},
         QString("\nProgram Memory:\nName\tONE\nPrg.Line(0000)\tLBL \"ONE\"\nPrg.Line(0001)\tPI") +
             QChar(0) + "pi\nPrg.Line(0002)\tROM RB:A\rB\n\nName\tEMPTY\n\n"},
        {"empty programs", with([](ExportChoices& c) { c.programs = true; }),
         [](Machine& m) { m.calc.userMemory().Prg.clear(); }, "\nProgram Memory:\n"},
        {"USER keys 11..41",
         with([](ExportChoices& c) { c.user = true; }),
         {},
         "\nCurrent USER Keyboard :\nKey Code\tNormal Command\tNormal Text\tShift Command\t"
         "Shift Text\n" +
             keys + "\n"},
        {"tape",
         with([](ExportChoices& c) { c.paper = true; }),
         {},
         "\nPaper Tape Content:\nTape.Line\t1.0000\t***\nTape.Line\t\t\"TXT\n"},
        {"empty tape", with([](ExportChoices& c) { c.paper = true; }),
         [](Machine& m) { m.tape.clear(); }, "\nPaper Tape Content:\n"},
    };
    for (const auto& c : cases) {
        TestMachine fresh;
        // Each case gets an untouched machine, as the setup of one case would otherwise leak into
        // the next. After the swap the old machine sits in fresh and dies at the end of the pass.
        std::swap(t, fresh);
        // The framework calls SetUp() once per test, not per case, so the swapped-in machine is
        // filled by hand. The case's own setup must come after it, or its changes would be
        // overwritten.
        SetUp();
        if (c.setup) c.setup(*t);
        // The marks are read after the setup, so the comma radix case expects a header with the
        // comma form as well. toUtf8() keeps the null characters and encodes the ≠ of key 41.
        const QByteArray expected =
            (TextExport::headerLine(kWhen, kLocale, ValueInput::marksOf(*t)) + '\n' + c.body)
                .toUtf8();
        EXPECT_EQ(exported(c.choices), expected) << c.name;
    }
}

TEST_F(TextExportTest, AllRegistersOfAColdStartAreTheir256Lines) {
    t->calc.MREG = QStringList(256, Cell::zero());
    const QStringList lines =
        QString::fromUtf8(exported(with([](ExportChoices& c) { c.registers = true; }))).split('\n');
    // Splitting gives one more piece than there are line feeds, which is the empty string after
    // the last one: 2 + 256 + 2 = 260.
    ASSERT_EQ(lines.size(), 2 + 256 + 2);  // header, blank, registers, blank, after the last LF
    EXPECT_EQ(lines[2], "Reg(00) =\t0.0000");
    // Register n is on line n + 2. Numbers are padded to two digits only, so 255 appears in full.
    EXPECT_EQ(lines[257], "Reg(255) =\t0.0000");
    EXPECT_EQ(ExportChoices::initial(*t).registerTo, 255);
}

// Reading stops at the first character that does not fit, so "12.9" gives 12. Without a number the
// value is 0, a minus sign is kept, and a number too large for an int becomes the largest int.
TEST_F(TextExportTest, RangeFieldsReadTheirLeadingWholeNumber) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"", 0},
                 {"29", 29},
                 {" 7", 7},
                 {"12.9", 12},
                 {"-3", -3},
                 {"abc", 0},
                 {"99999999999", 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(ExportChoices::fieldValue(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Whatever way a line feed or a Tab got into a text, the text stays inside
// its own field: a name, a key's field, ALPHA, a text cell and a tape column
// lose them, a program line (the last field of its record, whose Tabs the
// importer keeps) has its line feeds written as the CRs that end its lines.
TEST_F(TextExportTest, EveryTextStaysInsideItsField) {
    Machine& m = *t;
    m.calc.AlphaReg = "P\nQ\tR";
    m.calc.Stack[VarsCalculator::X] = Cell::text("S\nT\tU");
    ProgramClass& one = *m.calc.userMemory().Prg[0];
    // Left as it is, this name would put a line into the file that looks like a record for
    // register 02. With the line feed and tab removed it stays one harmless name.
    one.Name = "A\nReg(02) =\t7";
    // A lone line feed becomes a CR, and the pair CR LF becomes one CR, not two. The tab stays.
    one.Listing = {"X\nY\tZ" + QString(QChar(0)) + "a\r\nb"};
    (*m.sim.USERASN)[0] = "K\nL" + QString(QChar(0)) + "M\tN";
    m.tape.append("T\nU", "V\tW");
    const QString text = QString::fromUtf8(exported(with([](ExportChoices& c) {
        c.main = c.alpha = c.programs = c.user = c.paper = true;
        c.stack[1] = true;
    })));
    // Split on line feeds only, because the CRs inside a program line belong to its record.
    const QStringList records = text.split(QLatin1Char('\n'));
    // Whole records are compared, so a text that still broke its line would not be found. Key 11
    // was given two fields, and the two missing ones come out empty.
    for (const QString& record :
         {QString("Alpha Register =\t\"PQR\""), QString("X =\t\"STU\""),
          QString("Name\tAReg(02) =7"), "Prg.Line(0000)\tX\rY\tZ" + QString(QChar(0)) + "a\rb",
          QString("key(11)\tKL\tMN\t\t"), QString("Tape.Line\tTU\tVW")})
        EXPECT_TRUE(records.contains(record)) << record.toStdString();
}

// The result of write() has to reflect the device's errors; otherwise a cut-off export would pass
// as complete.
TEST_F(TextExportTest, AFailingDeviceIsReported) {
    FailingDevice device(10);
    EXPECT_FALSE(TextExport::write(device, *t, ExportChoices::initial(*t), kWhen, kLocale));
}

TEST_F(TextExportTest, ExportWritesTheChosenFileOrSaysWhyNot) {
    QTemporaryDir dir;
    const QString path = dir.filePath("state");
    // The name has no suffix; the export adds ".txt", which is why the file is opened under that
    // name below.
    t.dialogs->files = {path};
    EXPECT_EQ(TextExport::Export(*t, ExportChoices::initial(*t)), FileResult::Done);
    QFile file(path + ".txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Export() is given no moment, so only the fixed start of the header can be compared.
    EXPECT_TRUE(file.readAll().startsWith("QX-ZTK version 1.0 Export ("));
    EXPECT_TRUE(t.dialogs->messages.isEmpty());

    // Cancelled: nothing written, nothing said.
    EXPECT_EQ(TextExport::Export(*t, ExportChoices::initial(*t)), FileResult::Cancelled);
    EXPECT_TRUE(t.dialogs->messages.isEmpty());

    // The folder does not exist, so the file cannot be opened. Unlike a cancelled dialog, this
    // gives Failed and exactly one message.
    t.dialogs->files = {dir.filePath("missing/folder/state.txt")};
    EXPECT_EQ(TextExport::Export(*t, ExportChoices::initial(*t)), FileResult::Failed);
    EXPECT_EQ(t.dialogs->messages, QStringList{"Memory Content could not be Exported"});
}

}  // namespace
