/*
 * Compares the longer printer reports row by row: status and flags, memory registers, the
 * statistics block and key assignments. The tests set the calculator's state directly, run a
 * function through perform() and read back the tape, where trace mode adds the instruction's name
 * as a first row. Register numbers come from three sources: all of MREG, the range packed in X, or
 * the base in RegStat. PRREGX brings a range that does not fit into bounds, whereas the statistics
 * report refuses such a block with result 4. PRKEYS follows the current overlay, not the program
 * pointer.
 */
#include "core/CurrentOverlay.h"
#include "functions/control/PrinterFixture.h"

#include "core/KeyTable.h"

#include <gtest/gtest.h>

namespace {

// The register indexes of the "  Reg(nnn) = " rows, in order.
QList<int> registerRows(const PrinterMachine& t) {
    QList<int> out;
    // The prefix "  Reg(" is six characters long, so the three digits start at position 6: "
    // Reg(007) = " gives 7.
    for (const QString& row : t.rows())
        if (row.startsWith("  Reg(")) out.append(row.mid(6, 3).toInt());
    return out;
}

QList<int> range(int first, int last) {
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out.append(i);
    return out;
}

}  // namespace

TEST(PrinterReports, StatusAfterColdStart) {
    PrinterMachine t(true);
    EXPECT_EQ(t.perform(BuildFns::PPRFLAGS, "PRFLAGS"), 0);
    QStringList expected = {
        "PRFLAGS",          "STATUS :",         "SIZE = 255", QStringLiteral("\u2211 = 011"),
        "Trig. Mode = DEG", "Dsp. Mode = FIX 4"};
    const QList<int> set = {21, 28, 29, 35, 37, 40, 55};
    for (int i = 0; i < 56; ++i)
        expected << QStringLiteral("Flag(%1) = %2")
                        .arg(i, 2, 10, QLatin1Char('0'))
                        .arg(set.contains(i) ? "SET" : "CLEAR");
    EXPECT_EQ(t.rows(), expected);
    EXPECT_EQ(t->calc.Sequence, "");
    EXPECT_EQ(t->calc.DispReg, "");
}

TEST(PrinterReports, StatusModesAndSizes) {
    struct Case {
        const char* name;
        QList<int> flags;
        int registers;
        QStringList head;  // rows 2 to 5
    };
    // Flag 42 selects GRAD and 43 RAD, with DEG when both are clear; 40 selects FIX and 41 ENG,
    // with SCI when both are clear. Flags 36 to 39 read as a binary number with 36 worth 8: 36 and
    // 39 give 8 + 1 = 9, and 37 alone gives 4. SIZE is the register count minus one, so zero
    // registers print as -001.
    const Case cases[] = {
        {"GRAD wins over RAD, FIX over ENG",
         {42, 43, 40, 41, 37},
         100,
         {"SIZE = 099", QStringLiteral("\u2211 = 011"), "Trig. Mode = GRAD", "Dsp. Mode = FIX 4"}},
        {"RAD, ENG 9",
         {43, 41, 36, 39},
         1,
         {"SIZE = 000", QStringLiteral("\u2211 = 011"), "Trig. Mode = RAD", "Dsp. Mode = ENG 9"}},
        {"no registers, SCI 0",
         {},
         0,
         {"SIZE = -001", QStringLiteral("\u2211 = 011"), "Trig. Mode = DEG", "Dsp. Mode = SCI 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterMachine t;
        // All eight mode flags are written, so those set by the cold start, such as 37 and 40,
        // cannot leak into a case.
        for (int f = 36; f <= 43; ++f)
            t->setFlag(f, c.flags.contains(f));
        t->calc.MREG = QStringList(c.registers, Cell::zero());
        t.perform(BuildFns::PPRFLAGS, "PRFLAGS");
        EXPECT_EQ(t.rows().mid(1, 4), c.head);
        EXPECT_EQ(t->tape.rowCount(), 61);
    }
}

TEST(PrinterReports, AllRegisters) {
    PrinterMachine t;
    t->calc.MREG = {Cell::number(4), Cell::text("AB"), Cell::zero()};
    EXPECT_EQ(t.perform(BuildFns::PPRREG, "PRREG"), 0);
    EXPECT_EQ(t.rows(), (QStringList{"Memory Registers :", "  Reg(000) =  | 4.0000",
                                     "  Reg(001) =  | \"AB\"", "  Reg(002) =  | 0.0000"}));

    PrinterMachine none;
    none->calc.MREG.clear();
    EXPECT_EQ(none.perform(BuildFns::PPRREG, "PRREG"), 0);
    EXPECT_EQ(none.rows(), QStringList{"Memory Registers :"});
}

TEST(PrinterReports, RegistersChosenByX) {
    struct Case {
        const char* name;
        QString x;
        int registers;
        QList<int> printed;
    };
    // X holds first.end, with the end as three decimals. The end is lowered to the last register,
    // then the first is lowered to the end: 300.31 means 300 to 310, and both become 255; 7.003
    // becomes 3 to 3. For 1.005 the fraction times 1000 falls just below 5 in binary, so cutting
    // it off instead of rounding would give 4. A text or negative X prints register 0 alone.
    const Case cases[] = {
        {"3.007", Cell::number(3.007), 256, range(3, 7)},
        {"7.003: register 3 alone", Cell::number(7.003), 256, {3}},
        {"5: register 0 alone", Cell::number(5), 256, {0}},
        {"1.005: the end survives binary fractions", Cell::number(1.005), 256, range(1, 5)},
        {"0.300 lowered to the last register", Cell::number(0.3), 256, range(0, 255)},
        {"text", Cell::text("ABC"), 256, {0}},
        {"negative", Cell::number(-3.5), 256, {0}},
        {"beyond the registers", Cell::number(300.31), 256, {255}},
        {"first beyond the registers", Cell::number(12), 10, {0}},
        {"end beyond the registers, first below it", Cell::number(3.02), 10, range(3, 9)},
        {"no registers", Cell::number(3.007), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterMachine t;
        t->calc.MREG = QStringList(c.registers, Cell::zero());
        t->calc.Stack[VarsCalculator::X] = c.x;
        EXPECT_EQ(t.perform(BuildFns::PPRREGX, "PRREGX"), 0);
        EXPECT_EQ(t.rows().value(0), "Memory Registers :");
        EXPECT_EQ(registerRows(t), c.printed);
        EXPECT_EQ(t->tape.rowCount(), 1 + c.printed.size());
    }
}

TEST(PrinterReports, StatisticsBlockFromItsBase) {
    PrinterMachine t(true);
    // Each register holds its own number as text, so a printed value tells which register it was
    // read from; with the cold-start base of 11 that is 11 to 16.
    for (int i = 0; i < 256; ++i)
        t->calc.MREG[i] = Cell::text(QString::number(i));
    EXPECT_EQ(t.perform(BuildFns::PPRSUM, QStringLiteral("PR\u2211")), 0);
    EXPECT_EQ(t.rows(),
              (QStringList{QStringLiteral("PR\u2211"),
                           "Statistic Registers :", QStringLiteral("  \u2211x =  | \"11\""),
                           QStringLiteral("  \u2211x^2 =  | \"12\""),
                           QStringLiteral("  \u2211y =  | \"13\""),
                           QStringLiteral("  \u2211y^2 =  | \"14\""),
                           QStringLiteral("  \u2211x*y =  | \"15\""), "  N =  | \"16\""}));

    // The block must lie within the registers: 250..255 fits, 251 does not.
    t->tape.clear();
    t->calc.RegStat = 250;
    EXPECT_EQ(t.perform(BuildFns::PPRSUM, QStringLiteral("PR\u2211")), 0);
    EXPECT_EQ(t.rows().last(), "  N =  | \"255\"");
    for (int base : {251, -1}) {
        t->tape.clear();
        t->calc.RegStat = base;
        EXPECT_EQ(t.perform(BuildFns::PPRSUM, QStringLiteral("PR\u2211")), 4);
        EXPECT_EQ(t.rows(), QStringList{QStringLiteral("PR\u2211")});
    }
}

TEST(PrinterReports, KeyAssignmentsOfTheCurrentOverlay) {
    PrinterMachine t;
    EXPECT_EQ(t.perform(BuildFns::PPRKEYS, "PRKEYS"), 0);
    EXPECT_EQ(t.rows(), (QStringList{"Current USER Key Labels :", "Current USER Assignment"}));

    // Key 0 (code 11) both halves, key 12 only shifted.
    QStringList& asn = *t->calc.userMemory().Ovl[0]->ASN;
    // An entry has four parts separated by null characters: function and label of the plain key,
    // then of the shifted key. The separators are added as QChar because a null inside a C string
    // literal would end the text there.
    asn[0] = QStringLiteral("SIN") + QChar(0) + "sin" + QChar(0) + "ASIN" + QChar(0) + "\"as\"";
    asn[12] = QString(QChar(0)) + QChar(0) + "LBL\"AB\"" + QChar(0) + "AB";
    t->tape.clear();
    t.perform(BuildFns::PPRKEYS, "PRKEYS");
    const QString code12 = QString::number(KeyTable::key(12).KeyCode);
    EXPECT_EQ(t.rows(),
              (QStringList{"Current USER Key Labels :", "Current USER Assignment", " 11 SIN | sin",
                           "-11 ASIN | \"as\"", "-" + code12 + " LBL\"AB\" | AB"}));
    EXPECT_TRUE(t->tape.rows()[3].rightLeftAligned);
}

// PRKEYS reports the overlay the keys use, wherever the program pointer is.
TEST(PrinterReports, KeyReportNamesTheCurrentOverlay) {
    PrinterMachine t;
    auto second = std::make_shared<OverlayClass>();
    second->Name = "Second";
    t->calc.userMemory().Ovl.push_back(second);
    auto module = std::make_shared<ModuleClass>();
    auto pad = std::make_shared<OverlayClass>();
    pad->Name = "Pad";
    module->Ovl.push_back(pad);
    t->calc.CModules.push_back(module);

    struct Case {
        int mod, ovl;  // the current overlay
        int pointer;   // the program pointer's module
        const char* name;
    };
    for (const Case c : {Case{0, 1, 0, "Second"}, Case{0, 1, 1, "Second"}, Case{1, 0, 0, "Pad"},
                         Case{0, 0, 1, "Current USER Assignment"}}) {
        t->tape.clear();
        ASSERT_TRUE(General::UseOverlay(*t, c.mod, c.ovl));
        // Set after the overlay is chosen, so that pointer and overlay can name different modules
        // when PRKEYS runs.
        t->calc.currMod = c.pointer;
        EXPECT_EQ(t.perform(BuildFns::PPRKEYS, "PRKEYS"), 0);
        EXPECT_EQ(t.rows().value(1), c.name) << c.mod << "," << c.ovl;
    }

    // An overlay with more entries than keys reports the 34 keys only.
    second->ASN->append(QStringLiteral("SIN") + QChar(0) + "x");
    General::UseOverlay(*t, 0, 1);
    t->tape.clear();
    t.perform(BuildFns::PPRKEYS, "PRKEYS");
    // Only the heading and the overlay name: the appended entry is the one filled entry, and it is
    // not printed.
    EXPECT_EQ(t->tape.rowCount(), 2);
}
