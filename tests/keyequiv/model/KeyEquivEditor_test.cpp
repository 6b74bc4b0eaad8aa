/*
 * Checks that the editor works on its own copy of the machine's key table, a list of 39 strings
 * each holding comma-separated decimal character codes. The editor takes the copy when
 * constructed, select() picks the list that typed() and clear() then change, and only save()
 * writes the copy back to the live table. The tests therefore prepare the live table first, build
 * the editor, edit, and compare both tables. Others cover the length limits, the sounds and beeps,
 * the round trip through the preferences file and which key a typed character finds.
 */
#include "keyequiv/model/KeyEquivEditor.h"
#include "core/KeyEquivalences.h"
#include "core/Preferences.h"
#include "engine/Keys.h"
#include "support/TestMachine.h"

#include <QBuffer>

#include <optional>

#include <gtest/gtest.h>

namespace {

// Positions in the key table, which runs from 0 to 38, so kShift is its last entry.
constexpr int kSST = 13, kUser = 35, kShift = 38;

// An editor opened on the built-in table, sounds on.
struct KeyEquivEditorTest : ::testing::Test {
    TestMachine t;
    // Optional so that construction can wait until SetUp has filled the table the editor copies.
    std::optional<KeyEquivEditor> ed;

    // The table must be filled before emplace: an editor built earlier would hold a copy without
    // the defaults.
    void SetUp() override {
        General::DefaultKeyboard(*t);
        t->sim.bSound = true;
        ed.emplace(*t);
    }
    QStringList defaults() const {
        QStringList d;
        for (int i = 0; i < 39; ++i)
            d.append(General::DefaultKeyEquiv(i));
        return d;
    }
    // The key stays selected afterwards, so a bare ed->typed() that follows adds to the same list.
    void type(int key, const QString& text) {
        ed->select(key);
        ed->typed(text);
    }
};

TEST_F(KeyEquivEditorTest, OpensOnACopyOfTheLiveTableWithNoKeySelected) {
    EXPECT_EQ(ed->Equiv(), t->sim.KeyEquiv);
    EXPECT_EQ(ed->kid(), KeyEquivEditor::kNone);
    EXPECT_FALSE(ed->hasSelection());
    ed->select(38);
    EXPECT_TRUE(ed->hasSelection());
}

TEST_F(KeyEquivEditorTest, LabelsNameTheCodesAndMarkKeysWithoutOne) {
    EXPECT_EQ(ed->label(0), "a");
    EXPECT_EQ(ed->label(16), "DEL † BS");
    EXPECT_EQ(ed->label(30), "0 † SP");
    EXPECT_EQ(ed->label(33), "CR † ETX † n");
    for (int i = 0; i < 39; ++i)
        EXPECT_FALSE(ed->isUnbound(i)) << i;

    // A key counts as unbound when its list is empty or its first code is zero. A zero further on,
    // as in "097,000", leaves it bound.
    const struct {
        const char* list;
        const char* label;
        bool unbound;
    } cases[] = {{"", "NUL", true},   {"000", "NUL", true},          {"000,097", "NUL † a", true},
                 {"097", "a", false}, {"097,000", "a † NUL", false}, {"8364", "€", false}};
    for (const auto& c : cases) {
        t->sim.KeyEquiv[0] = QString::fromUtf8(c.list);
        // A new editor for each case, since one already open would not see the change to the live
        // table.
        const KeyEquivEditor e(*t);
        EXPECT_EQ(e.label(0), QString::fromUtf8(c.label)) << c.list;
        EXPECT_EQ(e.isUnbound(0), c.unbound) << c.list;
    }
}

TEST_F(KeyEquivEditorTest, TypedKeysAddToTheSelectedListOnly) {
    type(kSST, "x");
    EXPECT_EQ(ed->Equiv()[kSST], "078,120");
    EXPECT_EQ(ed->label(kSST), "N † x");
    EXPECT_EQ(t->sim.KeyEquiv[kSST], "078");  // the live table waits for Save

    type(0, "a");
    // Duplicates are kept: the default 097 and two typed ones give three equal codes.
    ed->typed("a");
    EXPECT_EQ(ed->Equiv()[0], "097,097,097");
    EXPECT_EQ(ed->label(0), "a † a † a");

    // Tab, Escape and the rest are keys like any other; only the first
    // character counts.
    type(5, "\t");
    ed->typed(QStringLiteral("\x1b"));
    ed->typed("xy");
    EXPECT_EQ(ed->Equiv()[5], "102,009,027,120");
    EXPECT_EQ(ed->label(5), "f † HT † ESC † x");

    QStringList expected = defaults();
    expected[kSST] = "078,120";
    expected[0] = "097,097,097";
    expected[5] = "102,009,027,120";
    // Comparing the whole table also catches a code that landed in a list nobody selected.
    EXPECT_EQ(ed->Equiv(), expected);
}

TEST_F(KeyEquivEditorTest, ATypedKeyClicksEvenWithNoKeySelected) {
    // True means the text was taken as a key, even though no list was there to receive it.
    EXPECT_TRUE(ed->typed("a"));
    EXPECT_EQ(ed->Equiv(), defaults());
    EXPECT_EQ(t.sound->played, QStringList({"Sound1", "Sound3"}));

    t.sound->played.clear();
    // The flag silences the sounds only; the code is still added.
    t->sim.bSound = false;
    ed->select(0);
    ed->typed("b");
    EXPECT_TRUE(t.sound->played.isEmpty());
    EXPECT_EQ(ed->Equiv()[0], "097,098");
}

TEST_F(KeyEquivEditorTest, KeysWithoutTextAreIgnored) {
    ed->select(0);
    // An empty text returns false and is neither a click nor a refusal, hence no sound and no
    // beep.
    EXPECT_FALSE(ed->typed(QString()));
    EXPECT_EQ(ed->Equiv()[0], "097");
    EXPECT_TRUE(t.sound->played.isEmpty());
    EXPECT_EQ(t.beep->count, 0);
}

TEST_F(KeyEquivEditorTest, AFullListRefusesTheNextCodeWithABeep) {
    ed->select(0);
    ed->clear();
    for (int i = 0; i < KeyEquivEditor::kMaxCodes; ++i)
        ed->typed(QString(QChar(100 + i)));
    // The codes 100 to 163 have three digits each, so 64 of them and 63 commas make 192 + 63 = 255
    // characters.
    const QString full = ed->Equiv()[0];
    EXPECT_EQ(full.size(), 255);
    EXPECT_EQ(t.beep->count, 0);
    ed->typed("z");
    EXPECT_EQ(ed->Equiv()[0], full);
    EXPECT_EQ(t.beep->count, 1);

    // Codes of five digits fill the field before 64 of them do.
    ed->select(1);
    ed->clear();
    const QString euro = QStringLiteral("€");  // 8364
    const QString wide = QString(QChar(20000));
    for (int i = 0; i < 42; ++i)
        ed->typed(wide);
    // 42 codes of five digits and 41 commas make 251. One more comma and code would give 257 with
    // five digits or 256 with four, both over 255, so each attempt beeps and leaves the list
    // alone.
    EXPECT_EQ(ed->Equiv()[1].size(), 42 * 5 + 41);
    ed->typed(wide);
    EXPECT_EQ(ed->Equiv()[1].size(), 42 * 5 + 41);
    EXPECT_EQ(t.beep->count, 2);
    ed->typed(euro);  // four digits still fit: 251 + 5
    EXPECT_EQ(ed->Equiv()[1].size(), 251);
    EXPECT_EQ(t.beep->count, 3);
}

TEST_F(KeyEquivEditorTest, ClearEmptiesOnlyTheSelectedList) {
    ed->clear();  // no key selected
    EXPECT_EQ(ed->Equiv(), defaults());

    ed->select(5);
    ed->clear();
    EXPECT_EQ(ed->Equiv()[5], "");
    EXPECT_EQ(ed->label(5), "NUL");
    EXPECT_TRUE(ed->isUnbound(5));
    ed->save();
    EXPECT_EQ(t->sim.KeyEquiv[5], "");
    // No other default list holds the code of "f", so the lookup finds nothing once list 5 is
    // empty.
    EXPECT_EQ(General::KeyEquivIndex(t->sim.KeyEquiv, 'f'), -1);
}

TEST_F(KeyEquivEditorTest, SaveInstallsTheCopyAndDroppingItKeepsTheLiveTable) {
    {
        // Goes out of scope without save(), which is all that cancelling takes.
        KeyEquivEditor cancelled(*t);
        cancelled.select(7);
        cancelled.typed("q");
        cancelled.select(8);
        cancelled.clear();
    }
    EXPECT_EQ(t->sim.KeyEquiv, defaults());

    ed->select(kUser);
    ed->clear();
    ed->typed("u");
    type(kShift, "s");
    ed->save();
    EXPECT_EQ(t->sim.KeyEquiv[kUser], "117");
    EXPECT_EQ(t->sim.KeyEquiv[kShift], "083,115");
    // 117 stands in list 21 too: the lower key wins.
    EXPECT_EQ(General::KeyEquivIndex(t->sim.KeyEquiv, 'u'), 21);
    EXPECT_EQ(General::KeyEquivIndex(t->sim.KeyEquiv, 's'), 19);
    EXPECT_EQ(t->sim.KeyEquiv, ed->Equiv());
}

TEST_F(KeyEquivEditorTest, DefaultFillsTheWorkingTableOnlyUntilSave) {
    // "!" bound to key 7 and kept there by the user.
    t->sim.KeyEquiv[7] = General::KeyEquivAdd(t->sim.KeyEquiv[7], '!');
    t->sim.KeyEquiv[4] = "";
    // Taken after both changes, so it differs from the defaults in lists 4 and 7.
    const QStringList own = t->sim.KeyEquiv;
    {
        KeyEquivEditor e(*t);
        e.select(9);
        e.typed("?");
        e.restoreDefaults();
        EXPECT_EQ(e.Equiv(), defaults());
        EXPECT_EQ(e.kid(), 9);            // the selection stays
        EXPECT_EQ(t->sim.KeyEquiv, own);  // nothing stored yet
    }                                     // Cancel: the editor goes
    EXPECT_EQ(t->sim.KeyEquiv, own);
    EXPECT_EQ(General::KeyEquivIndex(t->sim.KeyEquiv, '!'), 7);

    // Save stores what Default put in the working table.
    KeyEquivEditor e(*t);
    e.restoreDefaults();
    e.save();
    EXPECT_EQ(t->sim.KeyEquiv, defaults());
    EXPECT_EQ(General::KeyEquivIndex(t->sim.KeyEquiv, '!'), -1);
}

TEST_F(KeyEquivEditorTest, SavedListsSurviveThePreferencesFile) {
    ed->select(0);
    ed->clear();
    // Codes 33 to 96 include the comma itself, 44. It is stored as digits, so it cannot be
    // mistaken for a separator and the split below still finds 64 parts.
    for (int i = 0; i < KeyEquivEditor::kMaxCodes; ++i)
        ed->typed(QString(QChar(33 + i)));
    type(kSST, "x");
    type(1, "€");
    type(2, "\t");
    ed->select(3);
    ed->clear();
    ed->save();
    const QStringList saved = t->sim.KeyEquiv;

    TestMachine next;
    // The second machine starts from the defaults, so the edited lists can only have come from the
    // file.
    General::DefaultKeyboard(*next);
    ASSERT_EQ(t.saveAndLoad(next), General::PrefReadResult::Whole);
    EXPECT_EQ(next->sim.KeyEquiv, saved);
    EXPECT_EQ(next->sim.KeyEquiv[0].split(',').size(), 64);
}

// 😀 and 😎 begin with the same half of their UTF-16 form. Bound to LN,
// 😀 is kept whole, shown whole, comes back whole from the preferences file
// and presses LN; 😎 presses nothing. A list an earlier version wrote with
// that half alone shows that it names no character and matches neither.
TEST_F(KeyEquivEditorTest, AnEmojiIsBoundWholeAndPressesOnlyItsOwnKey) {
    constexpr int kLn = 4;
    // The emoji is two UTF-16 units but is stored as one code point, 128512, not as two codes.
    type(kLn, QStringLiteral("😀"));
    EXPECT_EQ(ed->Equiv()[kLn], "101,128512");
    EXPECT_EQ(ed->label(kLn), "e † 😀");
    ed->save();

    TestMachine next;
    General::DefaultKeyboard(*next);
    ASSERT_EQ(t.saveAndLoad(next), General::PrefReadResult::Whole);
    EXPECT_EQ(next->sim.KeyEquiv[kLn], "101,128512");
    EXPECT_EQ(KeyEquivEditor(*next).label(kLn), "e † 😀");

    // Feeds text to the second machine and reports the key it pressed, -1 for none. The index is
    // read before the clock moves on.
    const auto pressed = [&](const QString& typed) {
        Calculator::Event_KeyDown(*next, typed, false);
        const int key = next->sim.KeyUpIndex;
        next.clock->advance(100);
        return key;
    };
    EXPECT_EQ(pressed(QStringLiteral("😀")), kLn);
    EXPECT_EQ(pressed(QStringLiteral("😎")), -1);
    EXPECT_EQ(pressed(QStringLiteral("e")), kLn);

    // 55357 is the first UTF-16 half that both emoji share, so matching by that unit alone would
    // make either of them press the key.
    next->sim.KeyEquiv[kLn] = QStringLiteral("101,55357");
    EXPECT_EQ(KeyEquivEditor(*next).label(kLn), "e † \uFFFD");
    EXPECT_EQ(pressed(QStringLiteral("😀")), -1);
    EXPECT_EQ(pressed(QStringLiteral("😎")), -1);
}

TEST(KeyEquivEditor, EveryKeyHasAName) {
    QStringList names;
    for (int i = 0; i < 39; ++i)
        names.append(KeyEquivEditor::keyName(i));
    // removeDuplicates returns how many entries it removed, so zero means that the names all
    // differ.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_FALSE(names.contains(QString()));
    EXPECT_EQ(KeyEquivEditor::keyName(13), "SST");
    EXPECT_EQ(KeyEquivEditor::keyName(33), "ENTER");
    // One past the last key gives an empty name.
    EXPECT_EQ(KeyEquivEditor::keyName(39), "");
}

}  // namespace
