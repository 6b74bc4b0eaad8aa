/*
 * Checks which pieces of the key image and which text labels KeyFaces picks for a key and for the
 * strip over it. Most tests fill a KeyboardState by hand and pass it to key() or strip(); the
 * result is either boiled down to a few words by summary() and held against a table, or compared
 * rectangle by rectangle. Nothing is drawn, so a failure points at the choice of pieces and not at
 * painting. The closing tests cover what those choices rest on: prompt codes, assignment fields,
 * the state read from a machine and the fitting of label text.
 */
#include "face/model/KeyFaces.h"
#include "core/Flags.h"
#include "face/model/FaceAtlas.h"
#include "support/TestMachine.h"

#include "GeometryPrint.h"

#include <gtest/gtest.h>

namespace {

using KeyFaces::KeyboardState;
using KeyFaces::Source;

// Packs an assignment as four fields parted by NUL characters: function and label for the plain
// key, then function and label for the shifted one. The separators are QChar(0) because a NUL
// inside a C string literal would end the text there.
QString entry(const QString& f1, const QString& l1, const QString& f2, const QString& l2) {
    return f1 + QChar(0) + l1 + QChar(0) + f2 + QChar(0) + l2;
}

// A face in words: "SHIFT", "mode", or what is drawn over the key background:
// "top" (the legend), "bottom" (the ALPHA letter), "letter" (the letter in the
// legend's place) and "'text'" (a text label); "" for a bare key.
QString summary(const KeyFaces::KeyFace& f) {
    using Art = KeyFaces::KeyFace::Art;
    // These two kinds of art are named outright, so their copies and any label do not show up in
    // the words.
    if (f.art == Art::Shift) return QStringLiteral("SHIFT");
    if (f.art == Art::Whole) return QStringLiteral("mode");
    QStringList parts;
    // Starts at 1 because copy 0 is the key's background; a face with nothing else yields an empty
    // string.
    for (size_t i = 1; i < f.copies.size(); ++i) {
        const KeyFaces::Copy& c = f.copies[i];
        // The legend is told by its source, the other copies by their target height. A letter kept
        // at 12 pixels is in its usual place at the bottom, while the ALPHA letter is stretched
        // from 12 to 15 pixels and so reads as "letter".
        if (c.source == Source::KTop)
            parts << QStringLiteral("top");
        else if (c.to.height() == 12)
            parts << QStringLiteral("bottom");
        else
            parts << QStringLiteral("letter");
    }
    if (f.hasLabel) parts << QLatin1Char('\'') + f.label.text + QLatin1Char('\'');
    return parts.join(QLatin1Char(' '));
}

// One row of the table: the state to set up, the key's index from 0 to 38 and the words summary()
// must give.
struct FaceCase {
    const char* name;
    int keyState;
    // Tells apart prompts that share a keyState: in keyState 3 key 15 is bare at step 0 but keeps
    // its legend at step 8.
    int promptStep;
    bool user;
    bool alpha;
    int key;
    const char* face;
};

// In the register prompts a key shows its index plus one, so key 0 reads '01' and key 9 reads
// '10'; in keyState 7 it shows its key code, so key 33 reads '41'. With ALPHA and USER both on,
// the letter wins on key 0, but key 13, which keeps its legend in ALPHA, shows its USER label.
const FaceCase kFaces[] = {
    {"normal_digit", 0, 0, false, false, 18, "bottom top"},
    {"normal_enter", 0, 0, false, false, 33, "bottom top"},
    {"normal_shift", 0, 0, false, false, 38, "SHIFT"},
    {"normal_on", 0, 0, false, false, 34, "mode"},
    {"alpha_letter", 0, 0, false, true, 0, "letter"},
    {"alpha_enter", 0, 0, false, true, 33, "letter"},
    {"alpha_sst_keeps", 0, 0, false, true, 13, "bottom top"},
    {"alpha_back_keeps", 0, 0, false, true, 16, "bottom top"},
    {"alpha_rs_keeps", 0, 0, false, true, 32, "bottom top"},
    {"alpha_sst_user", 0, 0, true, true, 13, "bottom 'SS'"},
    {"alpha_over_user", 0, 0, true, true, 0, "letter"},
    {"user_label", 0, 0, true, false, 0, "bottom 'ABC'"},
    {"user_no_label", 0, 0, true, false, 1, "bottom top"},
    {"user_shift_key", 0, 0, true, false, 38, "SHIFT"},
    {"s1_register", 1, 0, false, false, 0, "'01'"},
    {"s1_register10", 1, 0, false, false, 9, "'10'"},
    {"s1_digit", 1, 0, false, false, 30, "bottom top"},
    {"s1_back", 1, 0, false, false, 16, "bottom top"},
    {"s1_minus", 1, 0, false, false, 17, ""},
    {"s1_enter", 1, 0, false, false, 33, ""},
    {"s1_shift_plain", 1, 0, false, false, 38, ""},
    {"s1_ignores_alpha", 1, 0, true, true, 0, "'01'"},
    {"s2_ind", 2, 0, false, false, 38, "'IND'"},
    {"s2_point", 2, 0, false, false, 31, ""},
    {"s3_stack", 3, 0, false, false, 31, "'./ST'"},
    {"s3_eex", 3, 0, false, false, 15, ""},
    {"s3_eex_lines", 3, 8, false, false, 15, "bottom top"},
    {"s3_shift", 3, 0, false, false, 38, ""},
    {"s4_stack", 4, 0, false, false, 31, "'./ST'"},
    {"s4_ind", 4, 0, false, false, 38, "'IND'"},
    {"s5_arith", 5, 0, false, false, 17, "bottom top"},
    {"s5_stack", 5, 0, false, false, 31, "'Stack'"},
    {"s5_ind", 5, 0, false, false, 38, "'IND'"},
    {"s5_rs", 5, 0, false, false, 32, ""},
    {"s5_register", 5, 0, false, false, 4, "'05'"},
    {"s6_L", 6, 0, false, false, 11, "letter"},
    {"s6_T", 6, 0, false, false, 20, "letter"},
    {"s6_X", 6, 0, false, false, 24, "letter"},
    {"s6_Y", 6, 0, false, false, 25, "letter"},
    {"s6_Z", 6, 0, false, false, 26, "letter"},
    {"s6_back", 6, 0, false, false, 16, "bottom top"},
    {"s6_other", 6, 0, false, false, 0, ""},
    {"s6_shift", 6, 0, false, false, 38, ""},
    {"s7_code", 7, 0, false, false, 0, "'11'"},
    {"s7_enter", 7, 0, false, false, 33, "'41'"},
    {"s7_chs", 7, 0, false, false, 14, "'42'"},
    {"s7_rs", 7, 0, false, false, 32, "'84'"},
    {"s7_back", 7, 0, false, false, 16, "bottom top"},
    {"s7_shift", 7, 0, false, false, 38, "SHIFT"},
    {"s7_ignores_user", 7, 0, true, false, 0, "'11'"},
};

// Keys 0 and 13 carry assignments in every row, also where USER is off, so rows such as
// alpha_sst_keeps prove that a label needs the USER flag. Key 1 stays unassigned for
// user_no_label. Function and label differ on key 13, which shows that the face takes the label,
// 'SS'.
KeyboardState stateFor(const FaceCase& c) {
    KeyboardState s;
    s.keyState = c.keyState;
    s.promptStep = c.promptStep;
    s.user = c.user;
    s.alpha = c.alpha;
    s.asn = OverlayClass::newAsn();
    (*s.asn)[0] = entry("ABC", "ABC", "XYZ", "XYZ");
    (*s.asn)[13] = entry("SST2", "SS", "", "");
    return s;
}

}  // namespace

TEST(KeyFaces, FaceByKeyStateAndFlags) {
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(c.name);
        // The words must not depend on the press; the regions and the one-pixel move it causes are
        // tested further down.
        for (bool pressed : {false, true})
            EXPECT_EQ(summary(KeyFaces::key(stateFor(c), c.key, pressed)),
                      QString::fromUtf8(c.face));
    }
}

TEST(KeyFaces, ShiftOnlyChangesTheStrips) {
    KeyboardState s;
    KeyboardState shifted = s;
    shifted.shift = true;
    // Covers the 39 key indices, with the SHIFT key itself as the last, 38.
    for (int key = 0; key < 39; ++key)
        EXPECT_EQ(summary(KeyFaces::key(s, key, false)),
                  summary(KeyFaces::key(shifted, key, false)));
    // The caller decides the highlight, here by passing the shift flag, and a lit strip must come
    // from another region of the image.
    EXPECT_NE(KeyFaces::strip(s, 5, s.shift).region,
              KeyFaces::strip(shifted, 5, shifted.shift).region);
}

TEST(KeyFaces, ReleasedAndPressedRegionsAndSlots) {
    const KeyboardState s;
    const KeyFaces::KeyFace up = KeyFaces::key(s, 5, false);
    EXPECT_EQ(up.design, QSize(60, 45));
    // An ASSERT, since the lines below index the copies and would read past the end of a shorter
    // list.
    ASSERT_EQ(up.copies.size(), 3u);
    EXPECT_EQ(up.copies[0].from, QRect(1, 124, 60, 45));
    EXPECT_EQ(up.copies[1].from, QRect(0, 60, 50, 12));
    // The 50-pixel slot is centred on the 60-pixel key: (60 - 50) / 2 leaves 5 on each side.
    EXPECT_EQ(up.copies[1].to, QRect(5, 30, 50, 12));
    EXPECT_EQ(up.copies[2].from, QRect(0, 75, 50, 15));
    EXPECT_EQ(up.copies[2].to, QRect(5, 7, 50, 15));

    // Pressing the key takes the background from x 62 instead of 1 and the legend from x 50
    // instead of 0, and lifts both slots by one pixel: 30 to 29 and 7 to 6.
    const KeyFaces::KeyFace down = KeyFaces::key(s, 5, true);
    EXPECT_EQ(down.copies[0].from, QRect(62, 124, 60, 45));
    EXPECT_EQ(down.copies[1].to, QRect(5, 29, 50, 12));
    EXPECT_EQ(down.copies[2].from, QRect(50, 75, 50, 15));
    EXPECT_EQ(down.copies[2].to, QRect(5, 6, 50, 15));

    // ENTER: the background stretched to 120 × 45, 100-pixel slots from x 10.
    const KeyFaces::KeyFace enter = KeyFaces::key(s, 33, true);
    EXPECT_EQ(enter.design, QSize(120, 45));
    EXPECT_EQ(enter.copies[0].to, QRect(0, 0, 120, 45));
    EXPECT_EQ(enter.copies[1].from, QRect(0, 408, 100, 12));
    EXPECT_EQ(enter.copies[2].from, QRect(0, 510, 100, 15));
    EXPECT_EQ(enter.copies[2].to, QRect(10, 6, 100, 15));

    // ALPHA: the letter enlarged into the legend's place.
    KeyboardState alpha;
    alpha.alpha = true;
    const KeyFaces::KeyFace letter = KeyFaces::key(alpha, 33, false);
    EXPECT_EQ(letter.copies[1].from, QRect(0, 396, 100, 12));
    EXPECT_EQ(letter.copies[1].to, QRect(10, 7, 100, 15));

    // A label covers the legend's place, white when pressed.
    KeyboardState prompt;
    prompt.keyState = 7;
    const KeyFaces::KeyFace code = KeyFaces::key(prompt, 33, true);
    // The same place as the pressed ENTER legend above, whose target starts at (10, 6) and is 100
    // wide.
    EXPECT_EQ(code.label.at, QPoint(10, 6));
    EXPECT_EQ(code.label.width, 100);
    EXPECT_TRUE(code.label.highlighted);
    EXPECT_FALSE(KeyFaces::key(prompt, 0, false).label.highlighted);

    // Keys 38 and 37 do not use the common 60 x 45 background: copy 0 comes from regions of their
    // own, 50 x 40 and 76 x 25.
    const KeyFaces::KeyFace shift = KeyFaces::key(s, 38, true);
    EXPECT_EQ(shift.copies[0].from, QRect(174, 124, 50, 40));
    const KeyFaces::KeyFace alphaKey = KeyFaces::key(s, 37, false);
    EXPECT_EQ(alphaKey.copies[0].from, QRect(232, 170, 76, 25));
}

TEST(KeyFaces, Strips) {
    KeyboardState s;
    s.asn = OverlayClass::newAsn();
    (*s.asn)[3] = entry("A", "A", "LONG", "LONGLABEL");

    // A strip's row is key * 20, so key 7 lies at y 140. Normal, lit, ALPHA and lit ALPHA are
    // 60-pixel columns at x 0, 60, 120 and 180. ENTER, 120 wide, has room for two columns only, so
    // its lit strips lie one row lower, at 680 instead of 660. The user rows show that the strip
    // takes the fourth field, LONGLABEL, and that ALPHA goes before the assignment.
    struct Case {
        const char* name;
        bool user, alpha, highlighted;
        int key;
        QRect region;  // empty: a text label
        const char* label;
    } cases[] = {
        {"normal", false, false, false, 7, {0, 140, 60, 20}, ""},
        {"lit", false, false, true, 7, {60, 140, 60, 20}, ""},
        {"alpha", false, true, false, 7, {120, 140, 60, 20}, ""},
        {"alpha_lit", false, true, true, 7, {180, 140, 60, 20}, ""},
        {"enter", false, false, false, 33, {0, 660, 120, 20}, ""},
        {"enter_lit", false, false, true, 33, {0, 680, 120, 20}, ""},
        {"enter_alpha_lit", false, true, true, 33, {120, 680, 120, 20}, ""},
        {"user_label", true, false, false, 3, {}, "LONGLABEL"},
        {"user_no_label", true, false, false, 4, {0, 80, 60, 20}, ""},
        {"user_alpha", true, true, false, 3, {120, 60, 60, 20}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.user = c.user;
        s.alpha = c.alpha;
        const KeyFaces::StripFace f = KeyFaces::strip(s, c.key, c.highlighted);
        EXPECT_TRUE(f.visible);
        EXPECT_EQ(f.design, QSize(c.key == 33 ? 120 : 60, 20));
        EXPECT_EQ(f.hasRegion, !c.region.isEmpty());
        if (f.hasRegion) {
            EXPECT_EQ(f.region, c.region);
        }
        // Label text counts only when hasLabel is set; otherwise an empty string is compared with
        // the row's empty label.
        EXPECT_EQ(f.hasLabel ? f.label.text : QString(), QString::fromUtf8(c.label));
    }
}

// USER is on throughout, yet the strips show the shifted key codes, marked by a minus sign. Key 16
// has no code and therefore no strip.
TEST(KeyFaces, StripsInTheKeyPrompt) {
    KeyboardState s;
    s.keyState = 7;
    s.user = true;
    EXPECT_EQ(KeyFaces::strip(s, 0, false).label.text, "-11");
    EXPECT_EQ(KeyFaces::strip(s, 33, true).label.text, "-41");
    EXPECT_EQ(KeyFaces::strip(s, 33, true).label.width, 120);
    EXPECT_TRUE(KeyFaces::strip(s, 33, true).label.highlighted);
    EXPECT_FALSE(KeyFaces::strip(s, 16, false).visible);
    // Of the key states 0 to 7, only normal operation and the key code prompt show strips.
    for (int state = 0; state <= 7; ++state) {
        s.keyState = state;
        EXPECT_EQ(KeyFaces::stripsVisible(s), state == 0 || state == 7) << state;
    }
}

TEST(KeyFaces, PromptCodesAreTheKeyCodes) {
    // The codes follow the key index except at two places: index 16 has none, and ENTER, index 33,
    // comes last although its 41 precedes the 42 of index 14.
    const char* expected[34] = {"11", "12", "13", "14", "15", "21", "22", "23", "24",
                                "25", "32", "33", "34", "35", "42", "43", "",   "51",
                                "52", "53", "54", "61", "62", "63", "64", "71", "72",
                                "73", "74", "81", "82", "83", "84", "41"};
    for (int i = 0; i < 34; ++i)
        EXPECT_EQ(KeyFaces::promptCode(i), expected[i]) << i;
    EXPECT_EQ(KeyFaces::promptCode(38), "");
}

TEST(KeyFaces, AssignmentFieldsAndTheMachineState) {
    AsnArray asn = OverlayClass::newAsn();
    (*asn)[2] = entry("F1", "L1", "F2", "L2");
    (*asn)[3] = QStringLiteral("ONLY");
    // Fields count from 0. A field missing from a short entry, a key index past the keyboard and a
    // null array each give an empty string.
    EXPECT_EQ(KeyFaces::asnField(asn, 2, 0), "F1");
    EXPECT_EQ(KeyFaces::asnField(asn, 2, 3), "L2");
    EXPECT_EQ(KeyFaces::asnField(asn, 3, 1), "");
    EXPECT_EQ(KeyFaces::asnField(asn, 40, 0), "");
    EXPECT_EQ(KeyFaces::asnField(nullptr, 2, 0), "");

    TestMachine t;
    // KeyState and state get different values, 3 and 8, so that mixing up keyState and promptStep
    // would show.
    t->sim.KeyState = 3;
    t->sim.state = 8;
    t->setFlag(Flags::User, true);
    t->setFlag(Flags::Alpha, true);
    const KeyboardState s = KeyboardState::of(*t);
    EXPECT_EQ(s.keyState, 3);
    EXPECT_EQ(s.promptStep, 8);
    EXPECT_TRUE(s.user);
    EXPECT_FALSE(s.shift);
    EXPECT_TRUE(s.alpha);
    EXPECT_EQ(s.asn, t->sim.USERASN);
}

TEST(KeyFaces, LabelsAreCentredOrSqueezed) {
    namespace L = KeyFaces::Label;
    // Centring rounds down: (50 - 30) / 2 is 10, and (50 - 31) / 2 is 9. Text wider than the slot
    // is squeezed to its full width from x 0, as 80 becomes 50. The strip is 22 high, so 17-pixel
    // text starts at y 2 and 30-pixel text is cut to 22. Zero width gives an empty rectangle.
    EXPECT_EQ(L::fit({30, 17}, 50, L::kKeyHeight), QRect(10, 0, 30, 17));
    EXPECT_EQ(L::fit({31, 17}, 50, L::kKeyHeight), QRect(9, 0, 31, 17));
    EXPECT_EQ(L::fit({80, 17}, 50, L::kKeyHeight), QRect(0, 0, 50, 17));
    EXPECT_EQ(L::fit({50, 17}, 50, L::kKeyHeight), QRect(0, 0, 50, 17));
    EXPECT_EQ(L::fit({30, 17}, 60, L::kStripHeight), QRect(15, 2, 30, 17));
    EXPECT_EQ(L::fit({200, 30}, 120, L::kStripHeight), QRect(0, 0, 120, 22));
    EXPECT_TRUE(L::fit({0, 17}, 50, L::kKeyHeight).isEmpty());
}
