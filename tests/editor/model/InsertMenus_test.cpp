/*
 * Checks the two menus that insert calculator functions, both built from the names of the built-in
 * catalog. addLine puts a heading and a separator before the names and marks each function that
 * takes an operand with a trailing space; buildIn lists the names alone and unmarked. takesOperand
 * decides on the mark, and functionOf leads from a shown text back to the catalog name.
 */
#include "editor/model/InsertMenus.h"

#include "core/BuiltinCatalog.h"

#include <gtest/gtest.h>

namespace {

using InsertMenus::Row;

// Flattens the rows to strings, a separator as "-", so that a whole stretch of the menu can be
// compared with one list.
QStringList texts(const std::vector<Row>& rows) {
    QStringList list;
    for (const Row& r : rows)
        list << (r.separator ? QStringLiteral("-") : r.text);
    return list;
}

TEST(InsertMenus, AddLineHasHundredNineteenRowsWithTwentySevenMarks) {
    const QStringList rows = texts(InsertMenus::addLine(BuiltinCatalog::names()));
    // 117 catalog names, the heading and the separator. An assertion that stops the test, because
    // the loop below indexes up to row 118.
    ASSERT_EQ(rows.size(), 119);
    EXPECT_EQ(rows.mid(0, 6),
              QStringList({"Basic Function", "-", "plus", "minus", "multiply", "divide"}));
    QStringList marked;
    for (const QString& r : rows)
        if (r.endsWith(QLatin1Char(' '))) marked << r.chopped(1);
    // The menu follows the catalog's order and the list below does not, so both are sorted the
    // same way and compared as sets.
    marked.sort();
    QStringList expected = {"ARCL", "ASTO", "CF",  "DSE", "ENG", "FC?",  "FC?C", "FIX", "FS?",
                            "FS?C", "GTO",  "ISG", "LBL", "ON",  "RCL",  "SCI",  "SF",  "∑REG",
                            "ST+",  "ST-",  "ST*", "ST/", "STO", "TONE", "VIEW", "X<>", "XEQ"};
    expected.sort();
    EXPECT_EQ(marked, expected);
    // Row i + 2 of the menu stands for catalog name i from name 4 on.
    for (int i = 4; i < 117; ++i)
        EXPECT_EQ(rows[i + 2].trimmed(), BuiltinCatalog::names()[i]);
    EXPECT_TRUE(rows.contains("ON "));
    EXPECT_TRUE(rows.contains("OFF"));
    EXPECT_TRUE(rows.contains("RCL "));
    EXPECT_TRUE(rows.contains("STOP"));  // STO is marked, STOP is not
}

TEST(InsertMenus, BuildInRowIStandsForCatalogNameI) {
    const std::vector<Row> rows = InsertMenus::buildIn(BuiltinCatalog::names());
    ASSERT_EQ(rows.size(), 117u);
    for (int i = 0; i < 117; ++i) {
        EXPECT_FALSE(rows[size_t(i)].separator);
        EXPECT_FALSE(rows[size_t(i)].text.endsWith(QLatin1Char(' '))) << i;
        // The texts of the first rows are words such as plus, so a chosen row needs functionOf to
        // get the catalog's own name again.
        EXPECT_EQ(InsertMenus::functionOf(rows[size_t(i)].text), BuiltinCatalog::names()[i]);
    }
    EXPECT_EQ(rows[0].text, "plus");
    EXPECT_EQ(rows[3].text, "divide");
}

// The name is looked for inside the marked names, not the other way round: RC is found within RCL,
// while STOP is not found although it contains STO. Case does not matter, as tone shows, and the
// empty name, which any string contains, must still answer false.
TEST(InsertMenus, TheMarkIsASubstringSearch) {
    const struct {
        const char* name;
        bool marked;
    } cases[] = {
        {"ON", true}, {"OFF", false}, {"RC", true}, {"X<", true}, {"tone", true}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsertMenus::takesOperand(QString::fromUtf8(c.name)), c.marked) << c.name;
}

}  // namespace
