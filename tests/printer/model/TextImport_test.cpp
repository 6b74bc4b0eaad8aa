#include "printer/model/TextImport.h"
#include "../../../fuzz/FuzzImport.h"
#include "core/BinaryCodec.h"
#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/MemFile.h"
#include "core/Preferences.h"
#include "core/RecordIO.h"
#include "printer/model/ExportChoices.h"
#include "printer/model/TextExport.h"
#include "support/Choices.h"
#include "support/FileSamples.h"
#include "support/MachineDump.h"
#include "support/ProgramMemory.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <numbers>

namespace {

const QString kHead = QStringLiteral("QX-ZTK version 1.0 Export (today)\n\n");

struct TextImportTest : ::testing::Test {
    TestMachine t;
    Machine& m() { return *t; }

    // Imports a file's bytes (header lines included).
    TextImport::Applied importBytes(const QByteArray& bytes) {
        const auto records = TextImport::lines(bytes);
        EXPECT_TRUE(records.has_value());
        return TextImport::apply(m(), records.value_or(QStringList()));
    }
    TextImport::Applied import(const QString& records) {
        return importBytes((kHead + records).toUtf8());
    }
    const QString& x() { return m().calc.Stack[VarsCalculator::X]; }
    // Exports the chosen parts of the machine to the file at path.
    bool exportTo(const QString& path, const ExportChoices& choices) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) &&
               TextExport::write(f, m(), choices, QDateTime::currentDateTime());
    }
};

// Flags 28 and 29: the radix "." (else ",") and the grouping of integer digits.
struct Marks {
    bool point;
    bool grouping;
};

TEST_F(TextImportTest, LineEndsLfCrlfAndLegacyCr) {
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList records;
    } cases[] = {
        {"LF", "H\n\nAlp\tA\rB\nX =\t1\n", {"H", "", "Alp\tA\rB", "X =\t1"}},
        {"LF without a last line end", "H\n\nX =\t1", {"H", "", "X =\t1"}},
        {"CRLF", "H\r\n\r\nX =\t1\r\nY =\t2\r\n", {"H", "", "X =\t1", "Y =\t2"}},
        {"CRLF keeps inner CRs", "H\r\n\r\nPrg\tA\rB\r\n", {"H", "", "Prg\tA\rB"}},
        {"legacy CR only", "H\r\rX =\t1\rY =\t2\r", {"H", "", "X =\t1", "Y =\t2"}},
        {"one line, CR last", "H\r", {"H"}},
        {"one line, CRLF last", "H\r\n", {"H"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextImport::lines(c.bytes), c.records) << c.name;
}

TEST_F(TextImportTest, LegacyAndCrlfFilesImportLikeLfOnes) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        TestMachine fresh;
        std::swap(t, fresh);
        const QString e = QString::fromLatin1(end);
        importBytes(QString("H" + e + e + "X =\t\"ABC\"" + e + "Reg(03) =\t2.5" + e).toUtf8());
        EXPECT_EQ(x(), Cell::text("ABC")) << end;
        EXPECT_EQ(m().calc.MREG[3], Cell::number(2.5)) << end;
    }
}

// A record's kind is its first three letters in any case; a look-alike of
// other letters is no record of that kind.
TEST_F(TextImportTest, RecordKindsAreTheirFirstLettersInAnyCase) {
    const QString five = m().calc.MREG[5];
    const QString six = m().calc.MREG[6];
    import(
        QStringLiteral("x =\t7\nREG(03) =\t2.5\nrEg(04) =\t3.5\naLPHA\t\"HI\"\n"
                       "R\u00c9g(05) =\t4.5\nRe\tg(06) =\t5.5\n"));
    EXPECT_EQ(x(), Cell::number(7));
    EXPECT_EQ(m().calc.MREG[3], Cell::number(2.5));
    EXPECT_EQ(m().calc.MREG[4], Cell::number(3.5));
    EXPECT_EQ(m().calc.AlphaReg, QStringLiteral("HI"));
    EXPECT_EQ(m().calc.MREG[5], five);
    EXPECT_EQ(m().calc.MREG[6], six);
}

TEST_F(TextImportTest, TheFirstTwoLinesAreNeverRead) {
    const QString before = dumpMachine(m());
    importBytes(QByteArray("X =\t5\nY =\t6\n"));
    m().calc.currPrg = -1;  // the pointer is reset in any case, as after a cold start
    EXPECT_EQ(dumpMachine(m()), before);
}

TEST_F(TextImportTest, RegisterIndexes) {
    m().calc.MREG = QStringList(100, Cell::zero());
    import("Reg(300) =\t1\nReg(-1) =\t7\nReg(99999999) =\t7\nReg(999) =\t7\nreg(05) =\t\"T\"\n");
    const QStringList& r = m().calc.MREG;
    ASSERT_EQ(r.size(), 301);
    EXPECT_EQ(r[300], Cell::number(1));
    EXPECT_EQ(r[5], Cell::text("T"));
    EXPECT_EQ(r[100], QString());  // grown registers hold the empty text
    EXPECT_EQ(r[299], QString());
    EXPECT_EQ(r.count(Cell::number(7)), 0);

    import("Reg(998) =\t4\n");
    EXPECT_EQ(m().calc.MREG.size(), 999);
    import("Reg(2) =\t9\n");
    EXPECT_EQ(m().calc.MREG.size(), 999);  // never shrinks
}

TEST_F(TextImportTest, FlagRecords) {
    const struct {
        const char* record;
        int flag;
        bool before;
        bool after;
    } cases[] = {
        {"FLAG(03) =\tyes", 3, false, true}, {"Flag(03) =\tno", 3, true, false},
        {"Flag(03) =\tNO", 3, true, false},  {"Flag(03) =\t0", 3, true, false},
        {"Flag(03) =", 3, true, false},      {"Flag(55) =\tYES", 55, false, true},
    };
    for (const auto& c : cases) {
        m().setFlag(c.flag, c.before);
        import(QString::fromLatin1(c.record) + "\n");
        EXPECT_EQ(m().flag(c.flag), c.after) << c.record;
    }
    const QString before = dumpMachine(m());
    import("Flag(56) =\tYES\nFlag(-1) =\tYES\nFlag(4294967296) =\tYES\n");
    EXPECT_EQ(dumpMachine(m()), before);
}

TEST_F(TextImportTest, APrinterChangeAsksForANewLayout) {
    m().setFlag(Flags::Printer, false);
    EXPECT_FALSE(import("Flag(05) =\tYES\n").printerChanged);
    EXPECT_TRUE(import("Flag(55) =\tYES\n").printerChanged);
    EXPECT_FALSE(import("Flag(55) =\tYES\n").printerChanged);
    EXPECT_FALSE(import("Flag(55) =\tNO\nFlag(55) =\tYES\n").printerChanged);
}

TEST_F(TextImportTest, Values) {
    const QString kept = Cell::text("KEPT");  // a value that is no number leaves X as it was
    const struct {
        const char* name;
        const char* field;
        bool point;
        bool grouping;
        QString cell;
    } cases[] = {
        {"register form", "+3.141592654E+00", true, true, Cell::number(3.141592654)},
        {"FIX display form keeps what it shows", "3.14", true, true, Cell::number(3.14)},
        {"grouping with a point radix", "1,234.5000", true, true, Cell::number(1234.5)},
        {"grouping with a comma radix", "1.234,5000", false, true, Cell::number(1234.5)},
        {"comma radix, no grouping", "-0,25", false, false, Cell::number(-0.25)},
        {"ENG with a comma radix", "1,5E+03", false, false, Cell::number(1500)},
        {"comma radix read under point flags", "3,14", true, false, Cell::number(3.14)},
        {"leading number", "12 apples", true, true, kept},
        {"no number", "abc", true, true, kept},
        {"nothing", "", true, true, kept},
        {"zero", "0", true, true, Cell::number(0)},
        {"beyond the range", "1E200", true, true, kept},
        {"beyond the range, negative", "-1E999", true, true, kept},
        {"below the range", "1E-200", true, true, Cell::number(0)},
        {"text", "\"ABC\"", true, true, Cell::text("ABC")},
        {"text to its last quote", "\"AB\"C\"", true, true, Cell::text("AB\"C")},
        {"unclosed text", "\"ABC", true, true, Cell::text("ABC")},
        {"empty text", "\"\"", true, true, Cell::text("")},
        {"text without control characters the calculator lacks",
         "\"A\x01"
         "B\x1b\x7f\"",
         true, true, Cell::text("AB")},
    };
    for (const auto& c : cases) {
        m().setFlag(Flags::DecimalPoint, c.point);
        m().setFlag(Flags::Grouping, c.grouping);
        m().calc.Stack[VarsCalculator::X] = kept;
        import("X =\t" + QString::fromUtf8(c.field) + "\n");
        EXPECT_EQ(x(), c.cell) << c.name;
    }
}

// A value is read as the export wrote it, whatever radix and grouping the
// calculator has at the import. Only a single mark before exactly three
// digits is open ("12,345"): it is the radix when it is the radix the file
// was written with, else the grouping mark of that radix, whether the
// grouping was shown or not. The file's own flag record 28 (radix "."), which
// the export writes after the values, tells that radix, else the
// calculator's flag 28.
TEST_F(TextImportTest, NumbersAreReadAsTheyWereWritten) {
    // The calculator's marks at the import, the columns of `read`.
    const Marks readers[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    const auto all = [](double v) { return std::array{v, v, v, v}; };
    const struct {
        const char* name;
        const char* field;
        const char* flags;  // the file's flag records after the value
        std::array<double, 4> read;
    } cases[] = {
        {"both marks, point radix", "3,110.0000", "", all(3110)},
        {"both marks, comma radix", "3.110,0000", "", all(3110)},
        {"grouped twice with a radix", "1,234,567.5", "", all(1234567.5)},
        {"grouped twice with a comma radix", "1.234.567,5", "", all(1234567.5)},
        {"a repeated point groups", "1.234.567", "", all(1234567)},
        {"a repeated comma groups", "1,234,567", "", all(1234567)},
        {"FIX 0 grouped, radix last", "9.999.999.999,", "", all(9999999999)},
        {"FIX 0, a comma radix last", "12,", "", all(12)},
        {"comma radix, four decimals", "3,5000", "", all(3.5)},
        {"point radix, four decimals", "3.5000", "", all(3.5)},
        {"negative, comma radix", "-2,5", "", all(-2.5)},
        {"four integer digits do not group", "1234,567", "", all(1234.567)},
        {"ENG with a comma radix", "12,35E+03", "", all(12350)},
        {"ENG, three decimals before the exponent", "-123,456E-03", "", all(-0.123456)},
        {"register form", "+3.141592654E+00", "", all(3.141592654)},
        {"an integer part of 0 never groups", "0,500", "", all(0.5)},
        {"an integer part of 0 never groups, point", "-0.500", "", all(-0.5)},
        {"blanks group", "1 000,5", "", all(1000.5)},
        {"blanks group, point radix", "-1 234 567.25", "", all(-1234567.25)},
        {"no-break spaces group", "1\u00a0000\u00a0000", "", all(1000000)},
        {"narrow no-break spaces group", "1\u202f000,5", "", all(1000.5)},
        {"apostrophes group", "1'000.5", "", all(1000.5)},
        {"typographic apostrophes group", "12\u2019345,75", "", all(12345.75)},
        {"the typeset minus", "\u22125", "", all(-5)},
        {"the typeset minus in an exponent", "1,5E\u221203", "", all(0.0015)},
        {"open comma, the calculator's radix decides",
         "12,345",
         "",
         {12345, 12.345, 12345, 12.345}},
        {"open point, the calculator's radix decides",
         "-12.345",
         "",
         {-12.345, -12345, -12.345, -12345}},
        {"open comma, written with point radix and grouping", "12,345",
         "Flag(28) =\tYES\nFlag(29) =\tYES\n", all(12345)},
        {"open comma, written with comma radix", "12,345", "Flag(28) =\tNO\nFlag(29) =\tYES\n",
         all(12.345)},
        {"open point, written with comma radix and grouping", "12.345",
         "Flag(28) =\tNO\nFlag(29) =\tYES\n", all(12345)},
        {"open point, written without grouping, the calculator's radix decides",
         "12.345",
         "Flag(29) =\tNO\n",
         {12.345, 12345, 12.345, 12345}},
        {"open comma, the file's radix", "12,345", "Flag(28) =\tYES\n", all(12345)},
        {"open comma, the file's radix without grouping", "12,345",
         "Flag(28) =\tYES\nFlag(29) =\tNO\n", all(12345)},
        {"the file's last record of a flag decides", "12,345", "Flag(28) =\tNO\nflag(28) =\tyes\n",
         all(12345)},
    };
    for (const auto& c : cases)
        for (size_t r = 0; r < std::size(readers); ++r) {
            m().setFlag(Flags::DecimalPoint, readers[r].point);
            m().setFlag(Flags::Grouping, readers[r].grouping);
            import("X =\t" + QString::fromUtf8(c.field) + "\n" + QString::fromUtf8(c.flags));
            EXPECT_EQ(x(), Cell::number(c.read[r])) << c.name << ", reader " << r;
        }
    // Flag records before the value decide as well.
    m().setFlag(Flags::DecimalPoint, true);
    import("Flag(28) =\tNO\nReg(03) =\t7,125\n");
    EXPECT_EQ(m().calc.MREG[3], Cell::number(7.125));
}

// An export in FIX 3 with the comma radix, its flags unticked (as the export
// window leaves them), read back after SF 28: the header tells the marks the
// values were written with, blanks and CR after it aside, and sets no flag.
// An export written before the header told them keeps the rule it had: a
// lone mark before three digits follows the file's flag 28, else the
// calculator's, and the message says which marks were assumed when that
// decided a value; an integer part of 0 is never grouped.
TEST_F(TextImportTest, TheHeaderTellsTheMarksTheValuesWereWrittenWith) {
    TestMachine from;
    from->setFlag(Flags::DecimalPoint, false);
    for (int bit = 0; bit < 4; ++bit)
        from->setFlag(Flags::Digits1 - bit, (3 >> bit) & 1);
    from->calc.Stack[VarsCalculator::X] = Cell::number(0.5);
    from->calc.Stack[VarsCalculator::Y] = Cell::number(12.345);
    const QString text = TextExport::text(*from, ExportChoices::initial(*from), QDateTime());
    ASSERT_TRUE(text.contains("Y =\t12,345\nX =\t0,500\n")) << text.toStdString();
    ASSERT_FALSE(text.contains("Flag"));

    const QString y = "Y =\t12,345";
    const QString assumed =
        "Text File Imported\nThe file's header names no number marks: its "
        "numbers were read with %1, %2.";
    const QString point = "\".\" as the radix mark and \",\" as the grouping mark";
    const QString comma = "\",\" as the radix mark and \".\" as the grouping mark";
    const struct {
        const char* name;
        QString text;
        double y;
        QString message;
        bool point = true;  // flag 28 after: the header sets no flag
    } cases[] = {
        {"an export that tells its marks", text, 12.345, ""},
        {"an older export", kHead + "X =\t0,500\n" + y + "\n", 12345,
         assumed.arg(point, "the calculator's own")},
        {"an older export with its flag 28", kHead + y + "\nFlag(28) =\tNO\n", 12.345,
         assumed.arg(comma, "as the file's flag 28 says"), false},
        {"an older export the marks decide nothing of", kHead + "X =\t0,500\n", 0, ""},
        {"the header before a contrary flag record",
         "QX-ZTK version 1.0 Export (x; numbers as 1.234,5)\n\n" + y + "\nFlag(28) =\tYES\n",
         12.345, ""},
        {"a header with a blank and CRLF after it",
         "QX-ZTK version 1.0 Export (x; numbers as 1.234,5) \r\n\r\n" + y + "\r\n", 12.345, ""},
    };
    for (const auto& c : cases) {
        m().setFlag(Flags::DecimalPoint, true);  // SF 28
        m().setFlag(Flags::Grouping, true);
        m().calc.Stack[VarsCalculator::X] = Cell::number(0.5);
        m().calc.Stack[VarsCalculator::Y] = Cell::number(0);
        const TextImport::Applied applied =
            TextImport::apply(m(), *TextImport::lines(c.text.toUtf8()));
        EXPECT_EQ(x(), Cell::number(0.5)) << c.name;
        EXPECT_EQ(m().calc.Stack[VarsCalculator::Y], Cell::number(c.y)) << c.name;
        EXPECT_EQ(TextImport::leftOutMessage(applied), c.message) << c.name;
        EXPECT_EQ(m().flag(Flags::DecimalPoint), c.point) << c.name;
        EXPECT_TRUE(m().flag(Flags::Grouping)) << c.name;
    }
}

// A value is read whole or not at all: what is no number leaves its register
// as it was, and the message at the end names it with its line.
TEST_F(TextImportTest, ValuesThatAreNoNumbersAreNamedAndKeepTheirRegisters) {
    m().calc.MREG = QStringList(10, Cell::number(7));
    m().calc.Stack[VarsCalculator::X] = Cell::number(1);
    const TextImport::Applied applied = import(
        "X =\t16.12.2026\n"
        "Reg(01) =\t1.5.\n"
        "Reg(02) =\t1.2.3\n"
        "Reg(03) =\t12 apples\n"
        "Reg(04) =\t\u0661\u0662\u0663\n"  // Arabic-Indic digits
        "Reg(05) =\t1,23,456.5\n"
        "Reg(06) =\t1 000,5\n"
        "Reg(07) =\t" +
        QString(60, '9') + "x\n");
    EXPECT_EQ(x(), Cell::number(1));
    for (int r : {1, 2, 3, 4, 5, 7})
        EXPECT_EQ(m().calc.MREG[r], Cell::number(7)) << r;
    EXPECT_EQ(m().calc.MREG[6], Cell::number(1000.5));
    EXPECT_EQ(applied.unread.count(), 7);
    EXPECT_EQ(TextImport::leftOutMessage(applied),
              "Text File Imported in part\n"
              "These values could not be read as numbers; their registers were left as they "
              "were:\n"
              "Line 3: \"16.12.2026\"\n"
              "Line 4: \"1.5.\"\n"
              "Line 5: \"1.2.3\"\n"
              "Line 6: \"12 apples\"\n"
              "Line 7: \"\u0661\u0662\u0663\"\n"
              "Line 8: \"1,23,456.5\"\n"
              "Line 10: \"" +
                  QString(40, '9') + "\u2026\"");

    // A control character is shown as its picture: a NUL would end the
    // message there, and what follows would not be seen.
    const TextImport::Applied controls =
        import(QStringLiteral("Reg(01) =\t12") + QChar(0) + QStringLiteral("34\x01\x7f end\n"));
    EXPECT_TRUE(
        TextImport::leftOutMessage(controls).endsWith("Line 3: \"12\u240034\u2401\u2421 end\""))
        << TextImport::leftOutMessage(controls).toStdString();

    // One message, however many there are, naming every one.
    const TextImport::Applied many = import(QString("Reg(01) =\tx\n").repeated(25));
    EXPECT_EQ(many.unread.count(), 25);
    const QString named = TextImport::leftOutMessage(many);
    for (int line = 3; line <= 27; ++line)
        EXPECT_TRUE(named.contains(QStringLiteral("Line %1: \"x\"").arg(line))) << line;
    EXPECT_TRUE(named.endsWith("Line 27: \"x\"")) << named.toStdString();
}

// The line ends are LF or CRLF in every line: records that end with CRLF
// after an LF header read as they would with LF. In a file with LF line ends
// throughout, a CR at the end of a program line is the script's own.
TEST_F(TextImportTest, CrlfRecordsAfterAnLfHeader) {
    m().setFlag(3, false);
    import(
        "Flag(03) =\tYES\r\nX =\t\"A\"\r\nReg(01) =\t2\r\nName\tP\r\n"
        "Prg.Line(0000)\tSTO 01\r\nkey(11)\tSIN\tS\tASIN\tAS\r\nTape.Line\tL\tR\r\n");
    EXPECT_TRUE(m().flag(3));
    EXPECT_EQ(x(), Cell::text("A"));
    EXPECT_EQ(m().calc.MREG[1], Cell::number(2));
    const auto& prg = m().calc.userMemory().Prg;
    EXPECT_EQ(prg.back()->Name, "P");
    EXPECT_EQ(prg.back()->Listing, QStringList{"STO 01"});
    const QChar z(0);
    EXPECT_EQ(m().sim.USERASN->at(0), "SIN" + QString(z) + "S" + z + "ASIN" + z + "AS");
    EXPECT_EQ(m().tape.rows().back().right, "R");

    import("Name\tQ\nPrg.Line(0000)\tROM RB:X = 1\r\nFlag(03) =\tNO\n");
    EXPECT_EQ(prg.back()->Listing, QStringList{"ROM RB:X = 1\r"});
    EXPECT_FALSE(m().flag(3));
}

// What the export writes in FIX and ENG with either radix, grouped or not,
// comes back as the display showed it under every radix and grouping at the
// import, with the flags in the file or without: the header tells the marks,
// so a value whose text is open ("12.345" in FIX 3) comes back too.
TEST_F(TextImportTest, ExportedNumbersComeBackUnderEitherRadix) {
    enum Format { Fix, Eng };
    const struct {
        double x;
        Format format;
        int digits;
        double shown;
    } values[] = {
        {3110, Fix, 4, 3110},
        {-1234567.891, Fix, 2, -1234567.89},
        {std::numbers::pi, Fix, 4, 3.1416},
        {2e10, Fix, 2, 2e10},  // shown in SCI
        {12345.678, Eng, 2, 12300},
        {-0.0123456, Eng, 3, -0.01235},
        {12.345, Fix, 3, 12.345},
        {0.5, Fix, 3, 0.5},
        {-2500.5, Fix, 0, -2501},
    };
    const Marks marks[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    TestMachine from;
    for (const bool withFlags : {false, true})
        for (const auto& v : values) {
            for (const auto& written : marks)
                for (const auto& reader : marks) {
                    from->setFlag(Flags::Fix, v.format == Fix);
                    from->setFlag(Flags::Eng, v.format == Eng);
                    for (int bit = 0; bit < 4; ++bit)
                        from->setFlag(Flags::Digits1 - bit, (v.digits >> bit) & 1);
                    from->setFlag(Flags::DecimalPoint, written.point);
                    from->setFlag(Flags::Grouping, written.grouping);
                    from->calc.Stack[VarsCalculator::X] = Cell::number(v.x);
                    ExportChoices choices = ExportChoices::initial(*from);
                    choices.flags = withFlags;
                    const QString text = TextExport::text(*from, choices, QDateTime());

                    m().setFlag(Flags::DecimalPoint, reader.point);
                    m().setFlag(Flags::Grouping, reader.grouping);
                    TextImport::apply(m(), *TextImport::lines(text.toUtf8()));
                    EXPECT_EQ(x(), Cell::number(v.shown))
                        << text.section('\n', 6, 6).toStdString() << " written " << written.point
                        << written.grouping << ", read " << reader.point << reader.grouping
                        << (withFlags ? ", with the flags" : "");
                }
        }
}

// However it is written, a number beyond the range is no value a register
// can hold: the register keeps what it held and the message names the value,
// as it names one that is no number; one too small is 0: the digits alone,
// without an exponent, as 1E400 does.
TEST_F(TextImportTest, NumbersBeyondTheRangeAreNamedAndKeepTheirRegisters) {
    const QString kept = Cell::number(7);
    const struct {
        const char* name;
        QString field;
        QString cell;
    } cases[] = {
        {"an exponent of 99 beyond", "7249E99", kept},
        {"negative, far beyond", "-5E200", kept},
        {"5000 nines", QString(5000, '9'), kept},
        {"320 nines, negative", "-" + QString(320, '9'), kept},
        {"a long fraction of nines", QString(400, '9') + "." + QString(400, '9'), kept},
        {"the largest", "9.999999999E99", Cell::number(9.999999999e99)},
        {"400 zeros then a one", "0." + QString(400, '0') + "1", Cell::number(0)},
        {"many digits and an exponent that brings them back", "1" + QString(400, '0') + "E-398",
         Cell::number(100)},
    };
    for (const auto& c : cases) {
        m().calc.MREG[5] = kept;
        const TextImport::Applied applied = import("Reg(05) =\t" + c.field + "\n");
        EXPECT_EQ(m().calc.MREG[5], c.cell) << c.name;
        EXPECT_EQ(applied.unread.count(), c.cell == kept ? 1 : 0) << c.name;
    }
    m().calc.Stack[VarsCalculator::X] = kept;
    const TextImport::Applied applied = import("X =\t7249E99\nReg(05) =\t-5E200\n");
    EXPECT_EQ(x(), kept);
    EXPECT_EQ(TextImport::leftOutMessage(applied),
              "Text File Imported in part\n"
              "These values could not be read as numbers; their registers were left as they "
              "were:\n"
              "Line 3: \"7249E99\" (beyond the range)\n"
              "Line 4: \"-5E200\" (beyond the range)");
}

// Texts are cut, as they are read, to what their places keep, and the
// message names each with its line.
TEST_F(TextImportTest, TextsAreCutToTheirPlaces) {
    const QString longText(Bounds::kLine + 10, 'T');
    const TextImport::Applied applied = import(
        "Alpha Register =\t\"" + longText + "\"\n" + "X =\t\"" + QString(400, QChar(0xE9)) +
        "\"\n" + "Name\t" + longText + "\nPrg.Line(0000)\t" + longText + "\nkey(11)\t" + longText +
        "\tL\tCOS\t" + longText + "\n" + "Tape.Line\t" + longText + "\t" + longText + "\n");
    EXPECT_EQ(m().calc.AlphaReg, QString(Bounds::kAlpha, 'T'));
    EXPECT_EQ(x(), Cell::text(QString(126, QChar(0xE9))));  // 252 bytes of UTF-8
    const ProgramClass& p = *m().calc.userMemory().Prg.back();
    EXPECT_EQ(p.Name, QString(Bounds::kName, 'T'));
    EXPECT_EQ(p.Listing, QStringList{QString(Bounds::kLine, 'T')});
    const QString name(Bounds::kName, 'T');
    EXPECT_EQ(m().sim.USERASN->at(0), name + QChar(0) + "L" + QChar(0) + "COS" + QChar(0) + name);
    EXPECT_EQ(m().tape.rows().back().left, QString(Bounds::kLine, 'T'));
    EXPECT_EQ(m().tape.rows().back().right, QString(Bounds::kLine, 'T'));
    const QString t40 = QString(40, 'T') + QChar(0x2026);
    EXPECT_EQ(TextImport::leftOutMessage(applied),
              "Text File Imported in part\n"
              "These texts are longer than their places keep:\n"
              "Line 3: \"" +
                  t40 +
                  "\", cut to the 24 characters the ALPHA register keeps\n"
                  "Line 4: \"" +
                  QString(40, QChar(0xE9)) + QChar(0x2026) +
                  "\", cut to the 252 bytes a register keeps\n"
                  "Line 5: \"" +
                  t40 +
                  "\", cut to the 255 characters a name keeps\n"
                  "Line 6: \"" +
                  t40 +
                  "\", cut to the 65535 characters a program line keeps\n"
                  "Line 7: \"" +
                  t40 +
                  "\", cut to the 255 characters a key keeps\n"
                  "Line 7: \"" +
                  t40 +
                  "\", cut to the 255 characters a key keeps\n"
                  "Line 8: \"" +
                  t40 +
                  "\", cut to the 65535 characters a tape row keeps\n"
                  "Line 8: \"" +
                  t40 + "\", cut to the 65535 characters a tape row keeps");
}

// The import adds programs, lines and registers up to what a file keeps and
// no further, and says what it left out; the memory it built saves and
// loads whole.
TEST_F(TextImportTest, TheImportStopsAtTheBoundsThenSavesAndLoads) {
    QStringList records = {"head", "", "Program Memory:", "Name\tLONG"};
    for (int i = 0; i <= Bounds::kLines; ++i)
        records << QStringLiteral("Prg.Line\tSTOP");
    for (int i = 1; i <= Bounds::kPrograms; ++i)
        records << QStringLiteral("Name\tP");
    records << QStringLiteral("Prg.Line\tLOST") << QStringLiteral("Reg(999) =\t1")
            << QStringLiteral("Reg(998) =\t2");
    const TextImport::Applied applied = TextImport::apply(m(), records);

    const auto& programs = m().calc.userMemory().Prg;
    ASSERT_EQ(programs.size(), size_t(Bounds::kPrograms));
    EXPECT_EQ(programs[0]->Listing.size(), Bounds::kLines);
    EXPECT_TRUE(programs.back()->Listing.isEmpty());  // the line of a program left out
    EXPECT_EQ(m().calc.MREG.size(), Bounds::kRegisters);
    EXPECT_EQ(m().calc.MREG.back(), Cell::number(2));
    EXPECT_TRUE(applied.leftOut.programs);
    EXPECT_TRUE(applied.leftOut.lines);
    EXPECT_TRUE(applied.leftOut.registers);
    EXPECT_EQ(TextImport::leftOutMessage(applied),
              "Text File Imported in part\n"
              "The memory keeps 65535 programs: the further programs were left out.\n"
              "A program keeps 65535 lines: the further lines were left out.\n"
              "The registers end at 998: the registers beyond were left out.");
    EXPECT_EQ(TextImport::leftOutMessage(import("X =\t1\n")), QString());

    TestMachine loaded;
    EXPECT_EQ(t.saveAndLoad(loaded), General::PrefReadResult::Whole);
    EXPECT_EQ(loaded->calc.userMemory().Prg.size(), size_t(Bounds::kPrograms));
    EXPECT_EQ(loaded->calc.userMemory().Prg[0]->Listing.size(), Bounds::kLines);
    EXPECT_EQ(loaded->calc.MREG, m().calc.MREG);
}

TEST_F(TextImportTest, StackAndAlpha) {
    import(
        "X =\t1\nY =\t2\nZ =\t3\nT =\t4\nLast X =\t5\n"
        "Alpha Register =\t\"ABCDEFGHIJKLMNOPQRSTUVWXYZ\"\n");
    EXPECT_EQ(m().calc.Stack[0], Cell::number(5));
    EXPECT_EQ(m().calc.Stack[1], Cell::number(1));
    EXPECT_EQ(m().calc.Stack[4], Cell::number(4));
    EXPECT_EQ(m().calc.AlphaReg, "ABCDEFGHIJKLMNOPQRSTUVWX");  // 24 characters
}

TEST_F(TextImportTest, NulBytesAndCellSeparatorsStayOutOfCellsAndAssignments) {
    QByteArray file = kHead.toUtf8();
    file += QByteArray("Alpha Register =\t\"A\0B\"\n", 23);
    file += QByteArray("X =\t\"C\0D\"\n", 10);
    file += QByteArray("key(11)\tSIN\0X\tS\tASIN\tA\n", 23);
    file += QByteArray("Name\tP\nPrg.Line(0000)\tPI\0comment\n", 33);
    file += QString("Reg(01) =\t\"E" + QString(QChar(0x80)) + "F\"\n").toUtf8();
    importBytes(file);
    EXPECT_EQ(m().calc.AlphaReg, "AB");
    EXPECT_EQ(x(), Cell::text("CD"));
    EXPECT_EQ(m().calc.MREG[1], Cell::text("EF"));
    const QChar z(0);
    EXPECT_EQ((*m().sim.USERASN)[0], "SINX" + QString(z) + "S" + z + "ASIN" + z + "A");
    // A program line's separator is its own: instruction, then comment.
    EXPECT_EQ(m().calc.userMemory().Prg.back()->Listing,
              QStringList{"PI" + QString(z) + "comment"});
}

TEST_F(TextImportTest, ProgramRecords) {
    auto existing = std::make_shared<ProgramClass>();
    existing->Name = "OLD";
    m().calc.userMemory().Prg = {existing};
    m().calc.currPrg = 0;

    // Before any "Name" of this file, lines go nowhere, not to the current
    // program; without "Program Memory:" the names add programs.
    import(
        "Prg.Line(0000)\tLOST\nName\tA\nPrg.Line(0000)\tLBL \"A\"\nprg.line(0001)\tRTN\n"
        "Name\nPrg.Line(0000)\tROM RB:X = 1\rY = 2\r\nName\t\n");
    const auto& prg = m().calc.userMemory().Prg;
    ASSERT_EQ(prg.size(), 4u);
    EXPECT_EQ(prg[0], existing);
    EXPECT_TRUE(existing->Listing.isEmpty());
    EXPECT_EQ(prg[1]->Name, "A");
    EXPECT_EQ(prg[1]->Listing, (QStringList{"LBL \"A\"", "RTN"}));
    EXPECT_EQ(prg[2]->Name, "Untitled 2");
    EXPECT_EQ(prg[2]->Listing, QStringList{"ROM RB:X = 1\rY = 2\r"});  // the script whole
    EXPECT_EQ(prg[3]->Name, "Untitled 3");
    EXPECT_EQ(m().calc.currMod, 0);
    EXPECT_EQ(m().calc.currPrg, -1);
    EXPECT_EQ(m().calc.currLine, -1);

    // "Program Memory:" empties them first; lines after it wait for a name.
    import("Program Memory:\nPrg.Line(0000)\tLOST\nName\tB\nPrg.Line(0000)\tSTOP\n");
    ASSERT_EQ(prg.size(), 1u);
    EXPECT_EQ(prg[0]->Name, "B");
    EXPECT_EQ(prg[0]->Listing, QStringList{"STOP"});
}

TEST_F(TextImportTest, ProgramLinesBeforeAnyNameLeaveTheExactState) {
    auto p = std::make_shared<ProgramClass>();
    p->Name = "KEEP";
    p->Listing = {"LBL \"KEEP\""};
    m().calc.userMemory().Prg = {p};
    // Everything as it is but the pointer, which goes to the top of user memory.
    setPointer(m(), 0, -1, -1);
    const QString expected = dumpMachine(m());
    setPointer(m(), 0, 0, 0);
    import("Prg.Line(0000)\tLOST\nPrg.Line(0001)\tLOST TOO\n");
    EXPECT_EQ(dumpMachine(m()), expected);
}

TEST_F(TextImportTest, KeyRecordsWriteTheActiveAssignments) {
    const AsnArray active = m().sim.USERASN;
    const QChar z(0);
    import(
        "Key Code\tNormal Command\tNormal Text\tShift Command\tShift Text\n"
        "key(41)\tX<>Y\tXY\tCLX\tCL\nkey(12)\tLN\nkey(99)\tLOST\tL\tL\tL\n");
    ASSERT_EQ(m().sim.USERASN, active);  // the same array, not a copy
    const int enter = KeyTable::indexOfCode(41);
    EXPECT_EQ(enter, 33);
    EXPECT_EQ(active->at(33), "X<>Y" + QString(z) + "XY" + z + "CL" + "X" + z + "CL");
    EXPECT_EQ(active->at(1), "LN" + QString(z) + z + z);
    EXPECT_EQ(active->size(), 34);
    EXPECT_EQ(active->count(QString()), 32);

    import("USER\n");
    EXPECT_EQ(m().sim.USERASN, active);
    EXPECT_EQ(*active, QStringList(34));

    // An array that lost entries is never written past its end.
    active->resize(5);
    import("key(41)\tA\nkey(11)\tB\n");
    EXPECT_EQ(active->size(), 5);
    EXPECT_EQ(active->at(0), "B" + QString(z) + z + z);
}

TEST_F(TextImportTest, TapeRecords) {
    m().tape.append("OLD", "");
    import("Tape.Line\t1.0000\t***\n");
    ASSERT_EQ(m().tape.rowCount(), 2);
    import("Paper Tape Content:\nTape.Line\tA\t\"B\nTape.Line\n");
    const auto& rows = m().tape.rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].left, "A");
    EXPECT_EQ(rows[0].right, "\"B");
    EXPECT_TRUE(rows[0].rightLeftAligned);
    EXPECT_EQ(rows[1].left, "");
    EXPECT_EQ(m().tape.currentRow(), 1);
}

// A tape longer than the roll keeps its newest rows, and the user is told how
// many of the file's were left out; rows of the tape's own that the file's
// push off, as printing them would, are not the file's.
TEST_F(TextImportTest, ATapeLongerThanTheRollSaysHowManyRowsWereLeftOut) {
    QString rows;
    for (int i = 0; i < TapeModel::kMaxRows + 5; ++i)
        rows += QStringLiteral("Tape.Line\tR%1\t1\n").arg(i);
    for (const bool paper : {true, false}) {
        SCOPED_TRACE(paper ? "a whole tape" : "rows after the tape's own");
        TestMachine fresh;
        std::swap(t, fresh);
        for (int i = 0; i < 10; ++i)
            m().tape.append("OWN", "");
        const TextImport::Applied applied = paper ? import("Paper Tape Content:\n" + rows)
                                                  : import(rows.section(QLatin1Char('\n'), 5));
        ASSERT_EQ(m().tape.rowCount(), TapeModel::kMaxRows);
        EXPECT_EQ(m().tape.rows().front().left, "R5");
        EXPECT_EQ(m().tape.rows().back().left, QStringLiteral("R%1").arg(TapeModel::kMaxRows + 4));
        EXPECT_EQ(applied.leftOut.tapeRows, paper ? 5 : 0);
        EXPECT_EQ(TextImport::leftOutMessage(applied),
                  paper ? "Text File Imported in part\nThe paper tape keeps 100000 rows: the "
                          "oldest 5 rows of the file were left out."
                        : "");
    }
}

// Gives the first `capacity` bytes of data and then fails, as a drive that
// goes away part way through a file would.
class FailingReads : public QIODevice {
  public:
    // size: what the device says it holds, its data's size when negative.
    FailingReads(QByteArray data, qint64 capacity, qint64 size = -1)
        : data_(std::move(data)), capacity_(capacity), size_(size < 0 ? data_.size() : size) {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return size_; }

  protected:
    qint64 readData(char* to, qint64 max) override {
        const qint64 at = pos();
        const qint64 n = std::min(max, capacity_ - at);
        if (n <= 0) return -1;
        std::memcpy(to, data_.constData() + at, size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    QByteArray data_;
    qint64 capacity_;
    qint64 size_;
};

// What is refused says why.
TEST_F(TextImportTest, RefusedFilesSayWhyAndChangeNothing) {
    const QByteArray many = QByteArray("X =\t1\n").repeated(TapeModel::kMaxRows + 2);
    EXPECT_EQ(TextImport::lines(many).value_or(QStringList()).size(), TapeModel::kMaxRows + 2);

    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write("keep.mzt", QByteArray("\x06ZTKMod\0\0\0\x02"
                                 "AB\xbf\x80\0\0",
                                 16));
    write("latin.txt", kHead.toUtf8() + "Alpha Register =\t\"caf\xe9\"\n");
    write("cut.txt", kHead.toUtf8() + "X =\t\xc3");
    write("long.txt", kHead.toUtf8() + "X =\t1\nTape.Line\t" +
                          QByteArray(Bounds::kTextLineBytes, 'x') + "\tx\n");
    write("empty.txt", "");
    write("second.txt", "\n" + kHead.toUtf8() + "X =\t1\n");
    write("bom.txt", "\xef\xbb\xbf" + kHead.toUtf8() + "Y =\t8\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
    const struct {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"missing.txt", "missing.txt is not a file."},
        {"folder.txt", "folder.txt is not a file."},
        {"keep.mzt", "keep.mzt is not an export of this program: line 1 is not UTF-8 text."},
        {"latin.txt", "latin.txt is not an export of this program: line 3 is not UTF-8 text."},
        {"cut.txt", "cut.txt is not an export of this program: line 3 is not UTF-8 text."},
        {"long.txt",
         "long.txt is not an export of this program: line 4 is longer than any line of an "
         "export."},
        {"empty.txt",
         "empty.txt is not an export of this program: it does not begin with the "
         "header line of an export."},
        {"second.txt",
         "second.txt is not an export of this program: it does not begin with the "
         "header line of an export."},
    };
    const QString before = dumpMachine(m());
    for (const auto& c : cases) {
        QString refusal;
        EXPECT_FALSE(TextImport::importFile(m(), dir.filePath(c.name), &refusal)) << c.name;
        EXPECT_EQ(refusal, c.refusal) << c.name;
    }
    EXPECT_EQ(dumpMachine(m()), before);

    // A read that fails part way applies nothing of what it read.
    FailingReads device(kHead.toUtf8() + "X =\t1\nY =\t2\nZ =\t3\n", kHead.size() + 8);
    QString refusal;
    EXPECT_FALSE(TextImport::importFrom(m(), device, "gone.txt", &refusal));
    EXPECT_EQ(refusal, "gone.txt could not be read past line 4.");
    // Nor does one larger than any export, which is not read at all.
    FailingReads huge(kHead.toUtf8() + "X =\t1\n", 0, TextImport::kMaxBytes + 1);
    EXPECT_FALSE(TextImport::importFrom(m(), huge, "huge.txt", &refusal));
    EXPECT_EQ(refusal, "huge.txt is not an export of this program: it is larger than any export.");
    EXPECT_EQ(dumpMachine(m()), before);

    EXPECT_TRUE(TextImport::importFile(m(), dir.filePath("bom.txt")));
    EXPECT_EQ(m().calc.Stack[VarsCalculator::Y], Cell::number(8));
}

// A full roll exported with the paper tape comes back row for row.
TEST_F(TextImportTest, AFullTapeExportImportsWhole) {
    for (int i = 0; i < TapeModel::kMaxRows; ++i)
        m().tape.append(QStringLiteral("XEQ \"ROW%1\"").arg(i),
                        i % 7 ? QStringLiteral("%1.0000").arg(i) : QStringLiteral("\"T%1").arg(i));
    ExportChoices paper = none();
    paper.paper = true;
    QTemporaryDir dir;
    const QString path = dir.filePath("tape.txt");
    ASSERT_TRUE(exportTo(path, paper));
    TestMachine to;
    to->tape.append("GONE", "");
    ASSERT_TRUE(TextImport::importFile(*to, path));
    ASSERT_EQ(to->tape.rowCount(), TapeModel::kMaxRows);
    for (size_t i = 0; i < size_t(TapeModel::kMaxRows); ++i) {
        const TapeModel::Row& a = m().tape.rows()[i];
        const TapeModel::Row& b = to->tape.rows()[i];
        ASSERT_TRUE(a.left == b.left && a.right == b.right &&
                    a.rightLeftAligned == b.rightLeftAligned)
            << i;
    }
    EXPECT_EQ(to->tape.currentRow(), TapeModel::kMaxRows - 1);
}

// An export far larger than a tape's comes back whole: 300 programs of one
// 60,000-character script line each (18 MB), and a tape row whose columns
// are as long as a row's can be, of characters of three UTF-8 bytes: the
// longest line an export writes.
TEST_F(TextImportTest, TheLargestExportsImportWhole) {
    constexpr int kPrograms = 300;
    constexpr qsizetype kScript = 60000;
    std::vector<ProgramPtr>& programs = m().calc.userMemory().Prg;
    for (int i = 0; i < kPrograms; ++i) {
        auto p = std::make_shared<ProgramClass>();
        p->Name = QStringLiteral("P%1").arg(i);
        QString script = QStringLiteral("ROM RB:' %1\r").arg(i);
        while (script.size() < kScript)
            script += QStringLiteral("SR(1) = SR(1) + %1 ' \u03c0\tx\r").arg(i);
        p->Listing = {script.left(kScript)};
        programs.push_back(std::move(p));
    }
    const QString column(Bounds::kLine, QChar(0x2211));
    m().tape.append(column, column);
    ExportChoices choices = none();
    choices.programs = true;
    choices.paper = true;
    QTemporaryDir dir;
    const QString path = dir.filePath("large.txt");
    ASSERT_TRUE(exportTo(path, choices));
    ASSERT_GT(QFileInfo(path).size(), 18'000'000);
    ASSERT_LE(QFileInfo(path).size(), TextImport::kMaxBytes);

    TestMachine to;
    QString refusal;
    ASSERT_TRUE(TextImport::importFile(*to, path, &refusal)) << refusal.toStdString();
    const std::vector<ProgramPtr>& back = to->calc.userMemory().Prg;
    ASSERT_EQ(back.size(), programs.size());
    for (size_t i = 0; i < back.size(); ++i) {
        ASSERT_EQ(back[i]->Name, programs[i]->Name);
        ASSERT_EQ(back[i]->Listing, programs[i]->Listing) << i;
    }
    ASSERT_EQ(to->tape.rowCount(), 1);
    EXPECT_EQ(to->tape.rows()[0].left, column);
    EXPECT_EQ(to->tape.rows()[0].right, column);
}

// Everything exported comes back: in SCI mode every number exactly.
TEST_F(TextImportTest, RoundTripOfAFullExport) {
    Machine& from = m();
    from.setFlag(Flags::Fix, false);  // SCI
    from.calc.AlphaReg = "ALPHA\rTWO";
    from.calc.Stack = {Cell::number(-2.5e-17), Cell::number(std::numbers::pi), Cell::text("ABC"),
                       Cell::number(9.999999999e99), Cell::number(-1e-99)};
    from.calc.MREG = QStringList(300, Cell::zero());
    from.calc.MREG[7] = Cell::number(1.0 / 3.0);
    from.calc.MREG[8] = Cell::text("T\rU");
    from.calc.MREG[9] = QString();
    for (int f : {0, 3, 17, 29})
        from.setFlag(f, true);
    auto p = std::make_shared<ProgramClass>();
    p->Name = "AREA";
    p->Listing = {"LBL \"AREA\"", "PI" + QString(QChar(0)) + "π here",
                  "ROM RB:SR(1) = SR(1) * 2\rReturn"};
    from.calc.userMemory().Prg = {p, std::make_shared<ProgramClass>()};
    from.calc.userMemory().Prg[1]->Name = "EMPTY";
    (*from.sim.USERASN)[5] = "LOG" + QString(QChar(0)) + "LOG" + QChar(0) + QChar(0);
    from.tape.append("1.5", "*");
    from.tape.append("", "\"TEXT");

    ExportChoices all = ExportChoices::initial(from);
    all.registers = all.flags = all.programs = all.user = all.paper = true;
    const QString text = TextExport::text(from, all, QDateTime::currentDateTime());

    TestMachine to;
    to->setFlag(Flags::Fix, false);
    to->calc.MREG = QStringList(10, Cell::zero());
    to->calc.userMemory().Prg = {std::make_shared<ProgramClass>()};
    to->tape.append("GONE", "");
    for (int f : {1, 2})
        to->setFlag(f, true);
    TextImport::apply(*to, *TextImport::lines(text.toUtf8()));

    EXPECT_EQ(to->calc.AlphaReg, from.calc.AlphaReg);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Cell::value(to->calc.Stack[i]), Cell::value(from.calc.Stack[i])) << i;
    EXPECT_EQ(to->calc.Stack[2], Cell::text("ABC"));
    ASSERT_EQ(to->calc.MREG.size(), 300);
    EXPECT_EQ(Cell::value(to->calc.MREG[7]), Cell::value(from.calc.MREG[7]));
    EXPECT_EQ(to->calc.MREG[8], Cell::text("T\rU"));
    EXPECT_EQ(to->calc.MREG[9], Cell::text(""));  // an empty register comes back an empty text
    for (int f = 0; f <= Flags::kLastUser; ++f)
        EXPECT_EQ(to->flag(f), from.flag(f)) << f;
    const auto& prg = to->calc.userMemory().Prg;
    ASSERT_EQ(prg.size(), 2u);
    EXPECT_EQ(prg[0]->Name, "AREA");
    EXPECT_EQ(prg[0]->Listing, p->Listing);
    EXPECT_EQ(prg[1]->Name, "EMPTY");
    EXPECT_TRUE(prg[1]->Listing.isEmpty());
    QStringList asn = *from.sim.USERASN;
    for (QString& entry : asn)  // an empty entry comes back as four empty fields
        if (entry.isEmpty()) entry = QString(3, QChar(0));
    EXPECT_EQ(*to->sim.USERASN, asn);
    ASSERT_EQ(to->tape.rowCount(), 2);
    EXPECT_EQ(to->tape.rows()[1].right, "\"TEXT");
}

// Whatever ALPHA or a text cell holds comes back whole: the calculator's own
// characters µ, ∆ and ≠ are the codes 12, 13 and 29 (∆ a CR inside the
// record), ∑ is "~", and double quotes stand inside the quoted text.
TEST_F(TextImportTest, TheCalculatorsOwnCharactersAndQuotesComeBackWhole) {
    const QString special =
        QString("\"A\"") + QChar(12) + QChar(13) + QChar(29) + "~ <=>?@[\\]^_`{|}";
    ASSERT_LE(special.size(), Bounds::kAlpha);
    Machine& from = m();
    from.calc.AlphaReg = special;
    from.calc.Stack[VarsCalculator::X] = Cell::text(special);
    from.calc.MREG[3] = Cell::text(QString(QChar(13)) + "\"");
    ExportChoices choices = ExportChoices::initial(from);
    choices.registers = true;
    const QString text = TextExport::text(from, choices, QDateTime::currentDateTime());

    TestMachine to;
    TextImport::apply(*to, *TextImport::lines(text.toUtf8()));
    EXPECT_EQ(to->calc.AlphaReg, special);
    EXPECT_EQ(to->calc.Stack[VarsCalculator::X], Cell::text(special));
    EXPECT_EQ(to->calc.MREG[3], from.calc.MREG[3]);
}

// Files whose texts hold line feeds and Tabs (made by hand, or by a program
// that let them in) load with them kept out of the export's records: a name
// keeps only the calculator's characters, a line's line feeds become CRs.
// Exported and imported, every text comes back as loaded, and none of the
// records hidden in them sets anything.
TEST_F(TextImportTest, TheTextsOfLoadedFilesStayInsideTheirRecords) {
    const QString forged = "Tax\nReg(07) =\t12345\nAlpha Register =\t\"OWNED\"\n";
    const QString asName = "TaxReg(07) =12345Alpha Register =\"OWNED\"";
    const QString asLine = "Tax\rReg(07) =\t12345\rAlpha Register =\t\"OWNED\"\r";
    const QChar z(0);
    QTemporaryDir dir;
    const auto file = [&](const char* name, const std::function<void(BinaryCodec&)>& write) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(FileSamples::bytesOf(write));
        t.dialogs->files.push_back(f.fileName());
    };

    ProgramClass written;
    written.Name = forged;
    written.Listing = {forged, "ROM RB:A = 1\r\nB = 2\n" + QString(z) + "note\nReg(08) =\t8"};
    file("forged.pzt", [&](BinaryCodec& out) { RecordIO::writeProgram(out, written); });
    auto program = std::make_shared<ProgramClass>();
    ASSERT_EQ(program->ProgramFile(m(), false, false), FileResult::Done);
    EXPECT_EQ(program->Name, asName);
    EXPECT_EQ(program->Listing,
              QStringList({asLine, "ROM RB:A = 1\rB = 2\r" + QString(z) + "note\rReg(08) =\t8"}));

    OverlayClass keys;
    keys.Name = forged;
    (*keys.ASN)[0] = "SIN\nReg(09) =\t9" + QString(z) + "S" + z + z;
    file("forged.ozt", [&](BinaryCodec& out) { RecordIO::writeOverlay(out, keys); });
    auto overlay = std::make_shared<OverlayClass>();
    ASSERT_EQ(overlay->OverlayFile(m(), false, false), FileResult::Done);
    EXPECT_EQ(overlay->Name, asName);
    EXPECT_EQ(overlay->ASN->at(0), "SINReg(09) =9" + QString(z) + "S" + z + z);

    // A memory image's ALPHA and text cells.
    Machine& source = m();
    source.calc.AlphaReg = "A\nB\tC";
    source.calc.MREG[1] = Cell::text("D\nReg(06) =\t6");
    QBuffer image;
    image.open(QIODevice::ReadWrite);
    ASSERT_TRUE(General::MemFile(source, true, &image, true, false));
    source.calc.AlphaReg.clear();
    source.calc.MREG[1] = Cell::zero();
    image.seek(0);
    ASSERT_TRUE(General::MemFile(source, false, &image));
    EXPECT_EQ(source.calc.AlphaReg, "ABC");
    EXPECT_EQ(source.calc.MREG[1], Cell::text("DReg(06) =6"));

    source.calc.userMemory().Prg = {program};
    source.sim.USERASN = overlay->ASN;
    ExportChoices all = ExportChoices::initial(source);
    all.registers = all.programs = all.user = true;
    const QString text = TextExport::text(source, all, QDateTime::currentDateTime());

    TestMachine to;
    TextImport::apply(*to, *TextImport::lines(text.toUtf8()));
    EXPECT_EQ(to->calc.AlphaReg, "ABC");
    EXPECT_EQ(to->calc.MREG[1], source.calc.MREG[1]);
    for (int r : {6, 7, 8, 9})
        EXPECT_EQ(Cell::value(to->calc.MREG[r]), 0.0) << r;
    ASSERT_EQ(to->calc.userMemory().Prg.size(), 1u);
    EXPECT_EQ(to->calc.userMemory().Prg[0]->Name, asName);
    EXPECT_EQ(to->calc.userMemory().Prg[0]->Listing, program->Listing);
    EXPECT_EQ(to->sim.USERASN->at(0), overlay->ASN->at(0));
}

TEST_F(TextImportTest, FixModeNumbersComeBackAsShown) {
    m().calc.Stack[VarsCalculator::X] = Cell::number(std::numbers::pi);
    m().calc.Stack[VarsCalculator::Y] = Cell::number(-1234567.891);
    const QString text = TextExport::text(m(), ExportChoices::initial(m()), QDateTime());
    TextImport::apply(m(), *TextImport::lines(text.toUtf8()));
    EXPECT_EQ(x(), Cell::number(3.1416));
    EXPECT_EQ(m().calc.Stack[VarsCalculator::Y], Cell::number(-1234567.891));
}

// The fuzzer's seeds (and any inputs kept from fuzzing) keep the machine
// within its bounds.
TEST(TextImportSeeds, KeepTheMachineSound) {
    const QDir seeds(QStringLiteral(QXZTK_TEST_DATA "/../../fuzz/seeds/import"));
    const QStringList names = seeds.entryList(QDir::Files);
    EXPECT_GE(names.size(), 3);
    for (const QString& name : names) {
        QFile f(seeds.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(FuzzImport::sound(bytes)) << name.toStdString();
        EXPECT_GT(TextImport::lines(bytes)->size(), 2) << name.toStdString();
    }
}

}  // namespace
