/*
 * Checks the four insert menus of the script editor from their label lists to the text that lands
 * in the script. Labels gives the raw list of one menu, rows turns the list into template and
 * separator rows, and row fetches a single one by menu and position. The insert text of a row then
 * goes through insertion, which makes real lines of it, and nextPlaceholder moves the selection
 * from one "..." to the next. These are free functions without shared state, so the tests need no
 * order.
 */
#include "editor/model/EditorTemplates.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using EditorTemplates::Row;

// The counts per menu are 18, 9, 11 and 10 rows with the separators included, which add up to the
// 48 checked at the end.
TEST(EditorTemplates, FourMenusOfFortyEightRows) {
    const struct {
        int menu;
        int templates;
        int separators;
        const char* first;
        const char* last;
    } menus[] = {
        {0, 14, 4, "Ln(x)", "Memory register"},
        {1, 7, 2, "Sin(x)", "aTan2(x,y)"},
        {2, 8, 3, "if...then...else", "Memory Register"},
        {3, 9, 1, "And", ">="},
    };
    int total = 0;
    for (const auto& m : menus) {
        const std::vector<Row> rows = EditorTemplates::rows(EditorTemplates::Labels(m.menu));
        int templates = 0, separators = 0;
        for (const Row& r : rows) {
            (r.separator ? separators : templates)++;
            if (!r.separator) {
                EXPECT_FALSE(r.insert.isEmpty()) << r.menuText.toStdString();
            }
        }
        EXPECT_EQ(templates, m.templates) << m.menu;
        EXPECT_EQ(separators, m.separators) << m.menu;
        EXPECT_EQ(rows.front().menuText, m.first);
        EXPECT_EQ(rows.back().menuText, m.last);
        total += int(rows.size());
    }
    EXPECT_EQ(total, 48);
    // Menus are numbered 0 to 3, so 4 is the first number past them and must give an empty list.
    EXPECT_TRUE(EditorTemplates::Labels(4).isEmpty());
}

// A row number is a position in the menu as shown, separators counted: in menu 0 the separator is
// row 3, so Exp(x) is row 4 and not 3.
TEST(EditorTemplates, RowsCountSeparatorsAndKeepTheirTexts) {
    const struct {
        int menu, row;
        const char* insert;
        const char* menuText;
        const char* description;
    } cases[] = {
        {0, 2, "LOGB(...,...)", "Logb", "General logarithm of number\"x\" in base \"b\""},
        {0, 4, "EXP(...)", "Exp(x)", "Number \"e\" raised to \"x\""},  // after a separator
        {0, 10, "FRAC(...)", "Frac(x)", "Fracctional part of \"x\""},
        {0, 13, "pi", "Number pi", ""},
        {0, 14, "e", "Number e", ""},
        {0, 16, "SR(...)", "Stack Register=>0=L;1=X;2=Y;3=Z;4=T", ""},
        {1, 8, "ATAN2(...,...)", "aTan2(x,y)", "Arc Tangent of point \"x,y\" in radians"},
        {2, 4, "DO@  ...@  ...@LOOP UNTIL (...)", "Do...Loop", "Undefined loop structure"},
        {2, 8, "AR", "Alpha Register", ""},
        {2, 9, "SR(...)", "Stack Register 0=>Last X; 1=>X; 2=>\"Y\"; 3=>\"Z\"; 4=>\"T\"", ""},
        {2, 10, "MR(...)", "Memory Register", ""},
        {3, 5, "(...<>...)", "<>", "Conditional not equal"},
    };
    for (const auto& c : cases) {
        const Row r = EditorTemplates::row(c.menu, c.row);
        EXPECT_FALSE(r.separator);
        EXPECT_EQ(r.insert, c.insert) << c.menu << "/" << c.row;
        EXPECT_EQ(r.menuText, c.menuText) << c.menu << "/" << c.row;
        EXPECT_EQ(r.description, c.description) << c.menu << "/" << c.row;
    }
    EXPECT_TRUE(EditorTemplates::row(0, 3).separator);
    // Menu 1 has 7 templates and 2 separators, rows 0 to 8. Row 9 must come back as a row with
    // nothing to insert.
    EXPECT_TRUE(EditorTemplates::row(1, 9).insert.isEmpty());  // past the end
}

TEST(EditorTemplates, IfThenElseInsertsSixLines) {
    const QString text = EditorTemplates::insertion(EditorTemplates::row(2, 0).insert);
    // The template ends in a line end, so the split yields five written lines and an empty sixth,
    // where the text after the block goes on.
    EXPECT_EQ(text.split(QLatin1Char('\r')),
              QStringList({"IF ... THEN", "  ...", "ELSE", "  ...", "END IF", ""}));
    // Each @ of a template stands for a line end; the spaces after it stay and indent the body.
    EXPECT_EQ(EditorTemplates::insertion("FOR ...=... TO ...@  ...@NEXT"),
              "FOR ...=... TO ...\r  ...\rNEXT");
}

TEST(EditorTemplates, TabVisitsThePlaceholdersAndWrapsAround) {
    using S = EditorTemplates::Selection;
    // A selection is a start and a length. In POW(...,...) the placeholders start at 4 and 8, each
    // 3 long, with the comma at 7 between them.
    const struct {
        const char* text;
        S from;
        S next;
    } cases[] = {
        {"LN(...) + 1", {0, 0}, {3, 3}},
        {"LN(...) + 1", {3, 3}, {3, 3}},  // none after it: from the start again
        {"POW(...,...)", {4, 3}, {8, 3}},
        {"POW(...,...)", {0, 12}, {4, 3}},  // all selected, as the focus leaves it
        {"SR(1) = 2", {5, 0}, {0, 0}},      // none at all: the caret at the start
        {"", {0, 0}, {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EditorTemplates::nextPlaceholder(c.text, c.from), c.next) << c.text;
}

}  // namespace
