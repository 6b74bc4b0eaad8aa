/*
 * Checks how programs, key assignments and modules become the editor's table rows, menu entries
 * and pop-up lists, and how an entry leads back to its item. Menu rows carry their module and item
 * numbers in a "(M1,P0)=>" prefix that addRowItem() reads, while pop-up rows carry a tag that
 * tagOf() writes, rowOf() searches for and tagItem() reads.
 */
#include "editor/model/EditorPages.h"

#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

// The value() call gives an empty string for a cell a row lacks, so a short row shows up as a
// failed comparison instead of an out-of-range access.
QStringList column(const std::vector<QStringList>& rows, int c) {
    QStringList list;
    for (const QStringList& r : rows)
        list << r.value(c);
    return list;
}

TEST(EditorPages, CodeRowsNumberFromEachGlobalLabel) {
    // Lines before the first label count from 001 too. LBL"X" and LBL"Y" each restart the count,
    // but the label inside the comment does not, so RCL 01 is 002.
    const auto rows =
        EditorPages::codeRows({"STO 01", "LBL\"X\"", withComment("RCL 01", "LBL\"C\" in a comment"),
                               "LBL\"Y\"", withComment("XEQ \"X\"", "call")});
    EXPECT_EQ(column(rows, 0), QStringList({"001", "001", "002", "001", "002"}));
    EXPECT_EQ(column(rows, 1),
              QStringList({"STO 01", "LBL\"X\"", "RCL 01", "LBL\"Y\"", "XEQ \"X\""}));
    EXPECT_EQ(column(rows, 2), QStringList({"", "", "LBL\"C\" in a comment", "", "call"}));
    EXPECT_TRUE(EditorPages::codeRows({}).empty());
    EXPECT_EQ(EditorPages::lineNumber(12), "012");
    EXPECT_EQ(EditorPages::lineNumber(1000), "1000");
}

TEST(EditorPages, KeyRowsShowTheFunctionWhereNoLabelIsSet) {
    const QChar z(0);
    // An entry holds function, label, shifted function and shifted label, split by null
    // characters. The last one stops after two parts, so its shifted row is blank; the empty entry
    // still yields a row, which keeps row numbers equal to key numbers.
    const QStringList asn = {QStringList({"SIN", "", "COS", "Co"}).join(z), QString(),
                             QStringList({"XEQ \"A\"", "A"}).join(z)};
    EXPECT_EQ(EditorPages::keyRows(asn, 0),
              (std::vector<QStringList>{{"", "SIN", "SIN"}, {"", "", ""}, {"", "XEQ \"A\"", "A"}}));
    EXPECT_EQ(EditorPages::keyRows(asn, 1),
              (std::vector<QStringList>{{"", "COS", "Co"}, {"", "", ""}, {"", "", ""}}));
}

TEST(EditorPages, MenusAndPopUpsListEveryModulesItems) {
    TestMachine t;
    addProgram(*t, 0, {"LBL\"A\"", withComment("STO 01", "see LBL\"B\"")});
    addProgram(*t, 1, {"LBL\"M1\"", "LBL\"M2\""});
    addProgram(*t, 2, {"LBL\"N\""});
    auto& modules = t->calc.CModules;
    modules[0]->Prg[0]->Name = "PAY";
    modules[1]->Name = "Finance";
    modules[2]->Name = "Finance";

    // Both module bounds are inclusive, and 99 is cut to the last module. Unlike the numbering in
    // codeRows(), this menu does take a label from a comment, hence B.
    EXPECT_EQ(EditorPages::labelMenu(modules, 0, 0), QStringList({"A", "B"}));
    EXPECT_EQ(EditorPages::labelMenu(modules, 1, 99), QStringList({"M1", "M2", "N"}));
    EXPECT_EQ(EditorPages::addProgramMenu(modules),
              QStringList({"(M0,P0)=>PAY", "(M1,P0)=>", "(M2,P0)=>"}));
    EXPECT_EQ(EditorPages::addOverlayMenu(modules),
              QStringList({"(M0,O0)=>Current USER Assignment"}));
    EXPECT_EQ(EditorPages::programNames(*modules[0]), QStringList({"PAY"}));

    const auto programs = EditorPages::programPopup(modules);
    ASSERT_EQ(programs.size(), 3u);
    EXPECT_EQ(programs[2].tag, "2@0");
    // The unnamed programs and the two modules called Finance cannot be told apart by text, so
    // rows are found by tag.
    EXPECT_EQ(EditorPages::rowOf(programs, EditorPages::tagOf(1, 0)), 1);
    const auto plugged = EditorPages::modulePopup(modules);
    ASSERT_EQ(plugged.size(), 2u);  // user memory is not listed
    EXPECT_EQ(plugged[1].text, "Finance");
    EXPECT_EQ(EditorPages::rowOf(plugged, EditorPages::tagOf(2)), 1);
    EXPECT_EQ(EditorPages::rowOf(plugged, EditorPages::tagOf(-1)), -1);
}

TEST(EditorPages, TheItemsARowOrTagNames) {
    using EditorPages::ItemAt;
    const struct {
        const char* row;
        char letter;
        int module, item;  // -1: names none
    } rows[] = {
        {"(M0,P2)=>PAY", 'P', 0, 2},
        {"(M12,O7)=>Current USER Assignment", 'O', 12, 7},
        // Only the text before the first "=>" counts.
        {"(M1,P0)=>(M9,P9)=>A,M,P,O", 'P', 1, 0},
        {"(M3,P4)=>", 'P', 3, 4},
        {"(M1,O0)=>X", 'P', -1, -1},
        {"(MX,P0)=>X", 'P', -1, -1},
        {"PAY", 'P', -1, -1},
        {"", 'O', -1, -1},
    };
    for (const auto& c : rows) {
        const auto at = EditorPages::addRowItem(c.row, QLatin1Char(c.letter));
        // An expected module of -1 stands for no result; the assertion ends the test before a
        // wrong result is compared further.
        ASSERT_EQ(at.has_value(), c.module >= 0) << c.row;
        if (at) {
            EXPECT_EQ(std::pair(at->module, at->item), std::pair(c.module, c.item)) << c.row;
        }
    }
    const struct {
        const char* tag;
        int module, item;
    } tags[] = {{"0@2", 0, 2},     {"3", 3, -1},   {"1@", -1, -1}, {"@1", -1, -1},
                {"1@2@3", -1, -1}, {"-1", -1, -1}, {"", -1, -1}};
    for (const auto& c : tags) {
        const auto at = EditorPages::tagItem(c.tag);
        ASSERT_EQ(at.has_value(), c.module >= 0) << c.tag;
        if (at) {
            EXPECT_EQ(std::pair(at->module, at->item), std::pair(c.module, c.item)) << c.tag;
        }
        // A tag that parses must be rebuilt exactly: "3" gives item -1, and tagOf(3, -1) writes no
        // "@" part.
        if (at) {
            EXPECT_EQ(EditorPages::tagOf(at->module, at->item), c.tag);
        }
    }
}

}  // namespace
