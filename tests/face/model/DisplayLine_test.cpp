/*
 * Checks how a text becomes placed glyphs on the display and how far an overlong line scrolls.
 * Characters are first turned into glyph codes, then compose sets them out using metrics made from
 * the cell width, the gap and the scale. The resulting right end is what the scroll functions
 * compare with the display's width.
 */
#include "face/model/DisplayLine.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DisplayLine::Placement;

// A 22-pixel cell and an 8-pixel gap put full characters 30 apart, the first at x = 8.
DisplayLine::Metrics at100() {
    return DisplayLine::metrics(22, 8, 100);
}

void expectGlyphs(const DisplayLine::Line& line, const std::vector<Placement>& expected) {
    ASSERT_EQ(line.glyphs.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(line.glyphs[i].code, expected[i].code) << i;
        EXPECT_EQ(line.glyphs[i].x, expected[i].x) << i;
        EXPECT_EQ(line.glyphs[i].y, expected[i].y) << i;
    }
}

}  // namespace

TEST(DisplayLine, CharactersBecomeGlyphCodes) {
    const QString text =
        QStringLiteral("\"µ∆≠∑A") + QChar(130) + QStringLiteral("é€") + QChar(127) + QChar(0);
    // Signs with a glyph of their own get its code, such as 13 for ∆. QChar(130), é and € become
    // blanks (32), while 127 and 0 stay as they are.
    EXPECT_EQ(DisplayLine::codes(text),
              (std::vector<int>{96, 12, 13, 29, 126, 65, 32, 32, 32, 127, 0}));
    // A character beyond the basic plane is one blank position, not two.
    EXPECT_EQ(DisplayLine::codes(QString::fromUcs4(U"A\U0001F600B")),
              (std::vector<int>{65, 32, 66}));
}

TEST(DisplayLine, PunctuationSitsInTheGapAfterACharacter) {
    const DisplayLine::Line line = DisplayLine::compose(QStringLiteral("1,234.5"), at100());
    // The comma sits at 8 + 22 = 30, where the first cell ends, and is 5 lower. It uses no cell,
    // so the 2 still starts at 8 + 30 = 38.
    expectGlyphs(line, {{'1', 8, 0},
                        {',', 30, 5},
                        {'2', 38, 0},
                        {'3', 68, 0},
                        {'4', 98, 0},
                        {'.', 120, 5},
                        {'5', 128, 0}});
    EXPECT_EQ(line.right, 150);
}

TEST(DisplayLine, LeadingAndDoubledPunctuation) {
    // A leading point takes the gap before the first cell, at x = 0.
    expectGlyphs(DisplayLine::compose(QStringLiteral(".5"), at100()), {{'.', 0, 5}, {'5', 8, 0}});
    // The second point leaves the second position empty and sits in the gap after it.
    const DisplayLine::Line line = DisplayLine::compose(QStringLiteral("A..B"), at100());
    expectGlyphs(line, {{'A', 8, 0}, {'.', 30, 5}, {'.', 60, 5}, {'B', 68, 0}});
    EXPECT_EQ(line.right, 90);
}

TEST(DisplayLine, WidthAndTheTwentyFiveCharacterRule) {
    // Twelve characters end at 8 + 11 × 30 + 22 = 360, and a thirteenth adds 30.
    EXPECT_EQ(DisplayLine::compose(QString(12, QLatin1Char('8')), at100()).right, 360);
    EXPECT_EQ(DisplayLine::compose(QString(13, QLatin1Char('8')), at100()).right, 390);
    EXPECT_EQ(DisplayLine::compose(QString(25, QLatin1Char('A')), at100()).glyphs.size(), 25u);
    const DisplayLine::Line cut = DisplayLine::compose(QString(26, QLatin1Char('A')), at100());
    // 25 characters are all kept, but 26 are cut to 24, not to 25.
    EXPECT_EQ(cut.glyphs.size(), 24u);
    EXPECT_EQ(cut.right, 8 + 23 * 30 + 22);
    const DisplayLine::Line empty = DisplayLine::compose(QString(), at100());
    EXPECT_TRUE(empty.glyphs.empty());
    EXPECT_EQ(empty.right, 0);
}

TEST(DisplayLine, MetricsFollowTheGlyphsAtOtherScales) {
    // 75 %: cell 16, gap 6, punctuation 3 lower.
    const DisplayLine::Line line =
        DisplayLine::compose(QStringLiteral("1,2"), DisplayLine::metrics(16, 6, 75));
    // The drop is 5 × 0.75 = 3.75, cut to 3.
    expectGlyphs(line, {{'1', 6, 0}, {',', 22, 3}, {'2', 28, 0}});
    EXPECT_EQ(line.right, 44);
}

TEST(DisplayLine, RightEndAndScrollWindow) {
    // The overhang is 390 - 360 = 30; a line that fits gives 0, never a negative offset.
    EXPECT_EQ(DisplayLine::rightEndOffset(390, 360), 30);
    EXPECT_EQ(DisplayLine::rightEndOffset(150, 360), 0);
    // The scroll moves 4 pixels a tick and stops once past the overhang.
    int ticks = 0;
    for (int counter = 0; !DisplayLine::scrollFinished(counter, 390, 360);
         counter += DisplayLine::kScrollStep)
        ++ticks;
    EXPECT_EQ(ticks, 8);  // 0, 4, ..., 28 shown; 32 > 30 ends it
}
