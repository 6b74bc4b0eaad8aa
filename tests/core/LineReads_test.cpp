#include "core/LineReads.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// An answer is found for the text read at its place in the state it was read
// in, whether the line is that very text or an equal one; a line changed in
// place (its list held elsewhere too), another state or another place finds
// none.
TEST(LineReads, AnAnswerHoldsOfTheTextReadInItsState) {
    QStringList lines{QStringLiteral("STO 01"), QStringLiteral("FOO")};
    LineReads<int> reads;
    reads.keep(0, lines[0], 3, 7);
    reads.keep(1, lines[1], 3, 8);
    const QStringList before = lines;

    ASSERT_NE(reads.find(0, lines[0], 3), nullptr);
    EXPECT_EQ(*reads.find(0, lines[0], 3), 7);
    EXPECT_EQ(*reads.find(1, QStringLiteral("FOO"), 3), 8);
    EXPECT_EQ(reads.find(0, lines[0], 2), nullptr);
    EXPECT_EQ(reads.find(1, lines[0], 3), nullptr);
    EXPECT_EQ(reads.find(2, lines[0], 3), nullptr);
    EXPECT_EQ(reads.find(-1, lines[0], 3), nullptr);

    lines[0].replace(4, 2, QStringLiteral("02"));
    EXPECT_EQ(reads.find(0, lines[0], 3), nullptr);
    EXPECT_EQ(*reads.find(1, lines[1], 3), 8);
    EXPECT_EQ(*reads.find(0, before[0], 3), 7);
}

// Lines put in or taken out before a line move its answer with it.
TEST(LineReads, AnswersMoveWithLinesPutInOrTakenOutBeforeThem) {
    const QStringList lines{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    LineReads<int> reads;
    for (int i = 0; i < 3; ++i)
        reads.keep(i, lines[i], 0, i);
    reads.insert(1, 2);
    EXPECT_EQ(*reads.find(0, lines[0], 0), 0);
    EXPECT_EQ(reads.find(1, lines[1], 0), nullptr);
    EXPECT_EQ(*reads.find(3, lines[1], 0), 1);
    EXPECT_EQ(*reads.find(4, lines[2], 0), 2);
    reads.remove(0, 3);
    EXPECT_EQ(*reads.find(0, lines[1], 0), 1);
    EXPECT_EQ(*reads.find(1, lines[2], 0), 2);
    // Past the end: nothing to move.
    reads.remove(1, 10);
    reads.insert(5, 1);
    EXPECT_EQ(*reads.find(0, lines[1], 0), 1);
    EXPECT_EQ(reads.find(1, lines[2], 0), nullptr);
}

}  // namespace
