/*
 * Checks the lists of character codes that press each calculator key, one comma-separated string
 * per key. The tests cover the names shown for codes, the built-in table, reading and extending a
 * list, and the search from a code back to its key. The helpers that read, extend and search take
 * lists as plain arguments, while DefaultKeyboard writes its table into a machine's sim.KeyEquiv.
 */
#include "core/KeyEquivalences.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyEquivalences, KeyTextNamesControlCharactersAndShowsOthers) {
    // The rows sit on the borders: 31 and 32 still get names, 33 and 126 show themselves, and 127
    // gets a name again.
    const struct {
        int code;
        const char* text;
    } cases[] = {{0, "NUL"}, {8, "BS"}, {13, "CR"}, {27, "ESC"},  {31, "US"},
                 {32, "SP"}, {33, "!"}, {65, "A"},  {127, "DEL"}, {126, "~"}};
    for (const auto& c : cases)
        EXPECT_EQ(General::KeyText(c.code), QString::fromLatin1(c.text)) << c.code;
    EXPECT_EQ(General::KeyText(8364), QStringLiteral("€"));
}

TEST(KeyEquivalences, DefaultKeyboardFillsTheBuiltInTable) {
    TestMachine t;
    General::DefaultKeyboard(*t);
    const QStringList& k = t->sim.KeyEquiv;
    ASSERT_EQ(k.size(), 39);
    EXPECT_EQ(k[0], QStringLiteral("097"));
    EXPECT_EQ(k[13], QStringLiteral("078"));
    EXPECT_EQ(k[16], QStringLiteral("127,008"));
    EXPECT_EQ(k[31], QStringLiteral("044,046,059,096"));
    EXPECT_EQ(k[33], QStringLiteral("013,003,110"));
    EXPECT_EQ(k[38], QStringLiteral("083"));
    const QStringList first = k;
    // The spoiled entry shows that a second call rewrites the table: a fill that appended, or kept
    // what was there, would fail the comparison.
    t->sim.KeyEquiv[5] = QStringLiteral("200");
    General::DefaultKeyboard(*t);
    EXPECT_EQ(t->sim.KeyEquiv, first);

    // No code stands in two lists of the built-in table.
    QStringList codes;
    for (const QString& list : first)
        codes += list.split(QLatin1Char(','));
    // removeDuplicates returns how many entries it took out. It compares text, so 097 and 97 would
    // count as different codes.
    EXPECT_EQ(codes.removeDuplicates(), 0);
}

TEST(KeyEquivalences, ListsAreReadAndExtendedCodeByCode) {
    EXPECT_EQ(General::KeyEquivNames(QString()), QStringList{"NUL"});
    EXPECT_EQ(General::KeyEquivNames(QStringLiteral("097")), QStringList{"a"});
    EXPECT_EQ(General::KeyEquivNames(QStringLiteral("013,003,110")),
              QStringList({"CR", "ETX", "n"}));
    EXPECT_EQ(General::KeyEquivAdd(QString(), 97), QStringLiteral("097"));
    // A code already in the list is added again. Codes are padded to three digits, and longer ones
    // such as 8364 keep all of theirs.
    EXPECT_EQ(General::KeyEquivAdd(QStringLiteral("097"), 97), QStringLiteral("097,097"));
    EXPECT_EQ(General::KeyEquivAdd(QString(), 8364), QStringLiteral("8364"));
}

TEST(KeyEquivalences, TheLowestKeyHoldingACodeIsPressed) {
    QStringList lists(39);
    lists[0] = QStringLiteral("097");
    lists[3] = QStringLiteral("097");
    lists[7] = QStringLiteral("8364");
    EXPECT_EQ(General::KeyEquivIndex(lists, 97), 0);
    EXPECT_EQ(General::KeyEquivIndex(lists, 8364), 7);
    EXPECT_EQ(General::KeyEquivIndex(lists, 364), -1);  // not a part of 8364
    EXPECT_EQ(General::KeyEquivIndex(lists, 98), -1);
}

}  // namespace
