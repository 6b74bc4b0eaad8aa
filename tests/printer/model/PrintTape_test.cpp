/*
 * Exercises General::PrintTape against the tape of a TestMachine: when a line is printed at all,
 * and how its text becomes a row. The text is cut at NUL characters into a left and a right
 * column, special codes are mapped to glyphs, and a right column that begins with a quote is
 * marked left-aligned. Each test sets Flags::Printer before it prints, then reads the rows back
 * from the machine's tape.
 */
#include "printer/model/PrintTape.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

TEST(PrintTape, PrintsOnlyWithThePrinterAndTraceOrForce) {
    struct Row {
        bool printer, trace, force, sound;
        int rows;
        int sounds;
    };
    const Row rows[] = {
        {false, true, true, true, 0, 0},  {true, false, false, true, 0, 0},
        {true, false, true, true, 1, 1},  {true, true, false, true, 1, 1},
        {true, true, false, false, 1, 0},
    };
    // A new machine for each row keeps printed rows and played sounds from carrying over, so both
    // counts belong to one call. The last row still prints with bSound off, but in silence.
    for (const Row& r : rows) {
        TestMachine t;
        t->setFlag(Flags::Printer, r.printer);
        t->setFlag(Flags::PrinterEnable, r.trace);
        t->sim.bSound = r.sound;
        General::PrintTape(*t, QStringLiteral("LN"), r.force);
        EXPECT_EQ(t->tape.rowCount(), r.rows);
        EXPECT_EQ(t.sound->played.size(), r.sounds);
        if (r.sounds) {
            EXPECT_EQ(t.sound->played[0], "TypeReturn");
        }
    }
}

TEST(PrintTape, SplitsColumnsMapsCharactersAndAligns) {
    TestMachine t;
    t->setFlag(Flags::Printer, true);
    const QChar nul(0);
    // Force is false and PrinterEnable is left alone here, so the four rows appear only if a new
    // TestMachine starts with that flag set.
    General::PrintTape(*t, QStringLiteral("AVIEW") + nul + "\"A~B\"", false);
    General::PrintTape(*t, QStringLiteral("STO 01") + nul + "X=1" + nul + "dropped", false);
    // Code 128 comes out as a space, and 12, 13 and 29 as µ, ∆ and ≠.
    General::PrintTape(*t, QStringLiteral("r\x80+5") + QChar(12) + QChar(13) + QChar(29), false);
    General::PrintTape(*t, QStringLiteral("X") + nul + "a\"b", false);

    const auto& rows = t->tape.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].right, QString::fromUtf8("\"A\u2211B\""));
    EXPECT_TRUE(rows[0].rightLeftAligned);
    EXPECT_EQ(rows[1].left, "STO 01");
    EXPECT_EQ(rows[1].right, "X=1");
    EXPECT_FALSE(rows[1].rightLeftAligned);
    EXPECT_EQ(rows[2].left, QString::fromUtf8("r +5\u00B5\u2206\u2260"));
    EXPECT_EQ(rows[2].right, "");
    // The quote stands inside the right column, not at its start, so the cell is not left-aligned.
    EXPECT_FALSE(rows[3].rightLeftAligned);
    EXPECT_EQ(t->tape.currentRow(), 3);
}

TEST(PrintTape, MapsSpecialCodesInBothColumns) {
    struct Case {
        const char* name;
        QString text;
        QString left, right;
        bool rightLeftAligned;
    };
    const QChar nul(0);
    const Case cases[] = {
        {"register cell separator", QStringLiteral("t\x80HI") + nul + QStringLiteral("r\x80+1"),
         "t HI", "r +1", false},
        {"code 130", QStringLiteral("A") + QChar(130) + "B", "A B", "", false},
        {"tilde", QStringLiteral("~") + nul + "\"A~\"", QStringLiteral("\u2211"),
         QStringLiteral("\"A\u2211\""), true},
        {"ALPHA glyphs", QString(QChar(12)) + QChar(13) + nul + QChar(29),
         QStringLiteral("\u00B5\u2206"), QStringLiteral("\u2260"), false},
        {"quote further on", QStringLiteral("X") + nul + " \"A\"", "X", " \"A\"", false},
        {"empty right column", QStringLiteral("X") + nul, "X", "", false},
        {"third field dropped", QStringLiteral("L") + nul + "R" + nul + "gone" + nul + "too", "L",
         "R", false},
        {"empty line", QString(nul), "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        t->setFlag(Flags::Printer, true);
        General::PrintTape(*t, c.text, true);
        // Even a text of a single NUL makes a row, with both columns empty.
        ASSERT_EQ(t->tape.rowCount(), 1);
        const TapeModel::Row& row = t->tape.rows()[0];
        EXPECT_EQ(row.left, c.left);
        EXPECT_EQ(row.right, c.right);
        EXPECT_EQ(row.rightLeftAligned, c.rightLeftAligned);
    }
}
