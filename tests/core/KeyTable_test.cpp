/*
 * Checks that key codes are unique and that indexOfCode undoes key(i).KeyCode, giving -1 for a
 * code without a key; a few fixed entries pin the table's order.
 */
#include "core/KeyTable.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <set>

TEST(KeyTable, CodesAreUniqueAndFindTheirKeys) {
    std::set<int> codes;
    for (int i = 0; i < KeyTable::kCount; ++i) {
        const int code = KeyTable::key(i).KeyCode;
        EXPECT_TRUE(codes.insert(code).second) << code;
        EXPECT_EQ(KeyTable::indexOfCode(code), i);
    }
    EXPECT_EQ(KeyTable::indexOfCode(99), -1);
    EXPECT_EQ(KeyTable::key(33).FK, "ENTER^");
    EXPECT_EQ(KeyTable::key(KeyTable::kShift).KeyCode, 31);
    EXPECT_EQ(KeyTable::key(16).AK, "a@D");
}
