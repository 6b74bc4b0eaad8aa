/*
 * Drives a simulated calculator through key presses, releases and typed characters and checks what
 * each leaves behind. A press may act at once or leave its work for the release, and a timer
 * between the two can null the key; the fake clock moves that timer by exact milliseconds. Before
 * a key gets that far, the machine's state can swallow or redirect it: switched off, a message or
 * scroll on show, a run, a pause, a catalog or an open prompt. The later tests go in through typed
 * text, where the release comes from a second timer or from the next key. Results are read from
 * the machine's fields and from the recorded sounds, speech, beeps and tape.
 */
#include "core/Cell.h"
#include "core/KeyEquivalences.h"
#include "core/ProgramEditing.h"
#include "engine/Display.h"
#include "engine/Errors.h"
#include "support/EngineFakes.h"
#include "support/KeyPress.h"
#include "support/MachineDump.h"
#include "support/Printer.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr int X = VarsCalculator::X;
// Separates the fields of a USERASN entry. In the entry MYFN, MF, MYSH, MS used below, the first
// field is the text of the plain key and the third that of the shifted key.
const QChar kNul(0);

TEST(Keys, SwitchedOffOnlyTheOnKeyActs) {
    TestMachine t;
    RecordingView view;
    t->setView(&view);
    t->sim.bOFF = true;
    // Forgets sounds made earlier, so the exact list below holds just those of this press and
    // release.
    t.sound->played.clear();
    press(*t, {Key::D5});
    EXPECT_FALSE(t->sim.bNedit);
    EXPECT_EQ(t.sound->played, QStringList({"Sound3", "Sound1"}));
    // 23 is the table index of the 5 key, shown as pressed although the key does nothing; -1
    // follows at the release, when no key is down.
    EXPECT_EQ(view.pressed, std::vector<int>({23, -1}));
    ASSERT_FALSE(t.speech->said.empty());
    EXPECT_EQ(t.speech->said.back(), std::make_pair(QStringLiteral("Calculator OFF"), false));
}

TEST(Keys, AMessageIsClearedByOnePressThatDoesNothingElse) {
    TestMachine t;
    t->setFlag(Flags::Message, true);
    t->calc.DispReg = QStringLiteral("DATA ERROR");
    // The first 5 is used up by clearing the message, so no number entry opens. Only the second
    // one, below, is taken as a digit.
    press(*t, {Key::D5});
    EXPECT_FALSE(t->flag(Flags::Message));
    EXPECT_TRUE(t->calc.DispReg.isEmpty());
    EXPECT_FALSE(t->sim.bNedit);
    press(*t, {Key::D5});
    EXPECT_TRUE(t->sim.bNedit);
}

// The press that stops a scroll goes on to act.
TEST(Keys, AScrollIsStoppedByThePressOfAKeyThatActs) {
    TestMachine t;
    t->setFlag(Flags::Scrolling, true);
    press(*t, {Key::D5});
    EXPECT_FALSE(t->flag(Flags::Scrolling));
    EXPECT_TRUE(t->sim.bNedit);
    const auto& said = t.speech->said;
    EXPECT_NE(std::find(said.begin(), said.end(),
                        std::make_pair(QStringLiteral("Stop Scrolling"), false)),
              said.end());
}

TEST(Keys, AKeyHeldForASecondIsNulledAndItsReleaseCancels) {
    TestMachine t;
    attachPrinter(*t);
    press(*t, {Key::D1, Key::D2});
    keyDown(*t, Key::Sin);
    // False after the press means that SIN has not acted yet and still waits for the release. That
    // wait is what makes it possible to null the key.
    EXPECT_FALSE(t->calc.DownAction);
    // The limit is exactly 1000 ms: at 999 the key can still execute, and one more millisecond
    // nulls it.
    t.clock->advance(999);
    EXPECT_FALSE(t->flag(Flags::KeyNulled));
    t.clock->advance(1);
    EXPECT_TRUE(t->flag(Flags::KeyNulled));
    EXPECT_EQ(Calculator::DisplayText(*t), QStringLiteral("NULL"));
    EXPECT_EQ(t.beep->count, 1);
    EXPECT_EQ(t.speech->said.back(), std::make_pair(QStringLiteral("Null"), true));

    // Counted after the nulling and before the release, so a row printed by an executed SIN would
    // show up as a difference.
    const auto rows = t->tape.rowCount();
    keyUp(*t, Key::Sin);
    EXPECT_FALSE(t->flag(Flags::KeyNulled));
    EXPECT_TRUE(t->calc.Sequence.isEmpty());
    EXPECT_EQ(t->calc.DispReg, t->calc.Stack[X]);
    EXPECT_EQ(t->tape.rowCount(), rows);  // nothing executed
    EXPECT_EQ(t->calc.errCode, 0);
}

TEST(Keys, ANulledKeyClosesAnEntryAndShift) {
    TestMachine t;
    press(*t, {Key::Shift});
    keyDown(*t, Key::Sin);
    t.clock->advance(1000);
    // Forced by hand, because the SIN press would not leave an entry open; the release has to
    // close one all the same.
    t->sim.bNedit = true;  // as if an entry were still open
    keyUp(*t, Key::Sin);
    EXPECT_FALSE(t->sim.bNedit);
    EXPECT_FALSE(t->flag(Flags::Shift));
}

TEST(Keys, AReleaseInTimeExecutesAndReportsItsError) {
    TestMachine t;
    attachPrinter(*t);
    (*t->sim.USERASN)[7] = QStringLiteral("NOSUCH") + kNul + "NOSUCH" + kNul + kNul;
    // In USER mode the SIN key, index 7, now stands for the assigned name NOSUCH, which no
    // function or program here carries, so executing it must fail.
    press(*t, {Key::User});
    keyDown(*t, Key::Sin);
    // The null timer runs only while the key is held. The release has to stop it before executing,
    // or it could null a key that is already up.
    EXPECT_TRUE(t->sim.TNull->isActive());
    keyUp(*t, Key::Sin);
    EXPECT_FALSE(t->sim.TNull->isActive());
    EXPECT_TRUE(t->flag(Flags::Message));
    EXPECT_EQ(t->calc.DispReg, General::ErrorText(4));
    EXPECT_TRUE(tapeHas(*t, QStringLiteral("***ERROR***"), General::ErrorText(4)));
}

// Flag 25 absorbs one error: its one line is printed, and no error report
// follows for an error that was not shown. The next error is reported whole.
TEST(Keys, AnErrorAbsorbedByFlag25PrintsNoErrorReport) {
    TestMachine t;
    attachPrinter(*t);
    constexpr int kReciprocal = 12;  // 1/X
    t->setFlag(Flags::ErrorIgnore, true);
    // Puts 0 in X, so that the reciprocal is a division by zero.
    press(*t, {Key::D0, Key::Enter});
    // Drops the rows of the keys above, so the checks for present and absent lines see only what
    // the failing 1/X prints.
    t->tape.clear();
    press(*t, {kReciprocal});
    EXPECT_FALSE(t->flag(Flags::ErrorIgnore));
    EXPECT_FALSE(t->flag(Flags::Message));
    EXPECT_TRUE(tapeHas(*t, QStringLiteral("Error Overrun")));
    EXPECT_FALSE(tapeHas(*t, QStringLiteral("***ERROR***")));

    // The first error used up the flag, so the same failure now gets both the error line and the
    // full report.
    press(*t, {kReciprocal});
    EXPECT_TRUE(tapeHas(*t, QStringLiteral("!Error: 2 DATA ERROR")));
    EXPECT_TRUE(tapeHas(*t, QStringLiteral("***ERROR***"), General::ErrorText(2)));
}

TEST(Keys, KeyTextFollowsTheKeyboardState) {
    struct Case {
        const char* name;
        int index;
        bool user, shift, alpha, prompt;
        int keyState;
        const char* text;
    };
    // Index 7 has an assignment and index 8 has none. ALPHA goes before USER: with both on, key 7
    // keeps its letter text. An open prompt hides the plain assignment but not the shifted one, so
    // key 7 gives SIN unshifted and MYSH shifted. Key state 3 hides that too: the same shifted key
    // reads SIN again.
    const Case cases[] = {
        {"normal", 7, false, false, false, false, 0, "SIN"},
        {"shifted", 7, false, true, false, false, 0, "ASIN"},
        {"alpha", 7, false, false, true, false, 0, "a@72"},
        {"alpha_shifted", 7, false, true, true, false, 0, "a@29"},
        {"user", 7, true, false, false, false, 0, "MYFN"},
        {"user_shifted", 7, true, true, false, false, 0, "MYSH"},
        {"user_alpha", 7, true, false, true, false, 0, "a@72"},
        {"user_unassigned", 8, true, false, false, false, 0, "COS"},
        {"user_unassigned_shifted", 8, true, true, false, false, 0, "ACOS"},
        {"user_prompt_open", 7, true, false, false, true, 0, "SIN"},
        {"user_prompt_open_shifted", 7, true, true, false, true, 0, "MYSH"},
        {"digit_prompt_wants_primary", 7, true, true, true, true, 3, "SIN"},
        {"key_code_prompt", 7, true, false, false, true, 7, "SIN"},
        {"mode_key_in_user", 34, true, false, false, false, 0, "s@POWER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        (*t->sim.USERASN)[7] = QStringLiteral("MYFN") + kNul + "MF" + kNul + "MYSH" + kNul + "MS";
        t->setFlag(Flags::User, c.user);
        t->setFlag(Flags::Shift, c.shift);
        t->setFlag(Flags::Alpha, c.alpha);
        t->setFlag(Flags::Prompt, c.prompt);
        t->sim.KeyState = c.keyState;
        EXPECT_EQ(Calculator::CurrentKeyText(*t, c.index), QString::fromUtf8(c.text));
    }
}

TEST(Keys, UserTopRowWithoutALabelActsAsItsKey) {
    TestMachine t;
    t->setFlag(Flags::User, true);
    // Opens an entry, so the check after the LOG press can tell that the key was taken as a
    // function: the entry is closed though no label was found.
    press(*t, {Key::D1});
    keyDown(*t, Key::Log);  // key 3: no assignment and no label D
    EXPECT_FALSE(t->sim.bNedit);
    EXPECT_NE(t->calc.Sequence, QStringLiteral("XEQ D"));
}

TEST(Keys, UserTopRowCallsTheLocalLabelOfItsLetter) {
    TestMachine t;
    addCurrentProgram(*t,
                      {QStringLiteral("LBL A"), QStringLiteral("LBL D"), QStringLiteral("RTN")});
    // FindLabel gives 0 when it finds the label. Checking it first keeps a broken search from
    // looking like a broken key.
    if (ProgramEditing::FindLabel(*t, QStringLiteral("D"), false) != 0)
        FAIL() << "label search missing";
    // Back to before the first line, so that the line number checked below can only come from the
    // key press and not from the search above.
    t->calc.currLine = -1;
    t->setFlag(Flags::User, true);
    keyDown(*t, Key::Log);
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("XEQ D"));
    EXPECT_FALSE(t->calc.DownAction);
    // The call is already set up at the press and no null timer is started, so holding this key
    // does not null it.
    EXPECT_FALSE(t->sim.TNull->isActive());
    // Lines count from 0: LBL A is 0 and LBL D is 1.
    EXPECT_EQ(t->calc.currLine, 1);

    // A key whose assignment has a label uses the assignment instead.
    TestMachine u;
    // This program does have a label D, so without the assignment the key would give XEQ D as
    // above. The assignment wins even though its name does not exist.
    addCurrentProgram(*u, {QStringLiteral("LBL D")});
    (*u->sim.USERASN)[3] = QStringLiteral("NOSUCH") + kNul + "NS" + kNul + kNul;
    u->setFlag(Flags::User, true);
    keyDown(*u, Key::Log);
    EXPECT_NE(u->calc.Sequence, QStringLiteral("XEQ D"));
}

TEST(Keys, ARunningProgramTakesOnlyRunStopAndPower) {
    TestMachine t;
    attachPrinter(*t);
    t->sim.bRun = true;
    // An active run timer is what makes this a run and not a pause; with bRun alone the keyboard
    // would work.
    t->sim.TRun->start(10, Timer::Mode::Multiple);
    // A marker: had one of the three keys been accepted, it could have replaced or extended this
    // text.
    t->calc.Sequence = QStringLiteral("STO 01");
    press(*t, {Key::D5, Key::Sin, Key::Alpha});
    EXPECT_FALSE(t->sim.bNedit);
    EXPECT_FALSE(t->flag(Flags::Alpha));
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("STO 01"));

    keyDown(*t, Key::RunStop);
    EXPECT_FALSE(t->sim.bRun);
    // R/S does its work at the press, so nothing is left for the release to execute.
    EXPECT_TRUE(t->calc.DownAction);
    EXPECT_TRUE(tapeHas(*t, QStringLiteral("STOP Program")));
    EXPECT_EQ(t.speech->said.back(), std::make_pair(QStringLiteral("Program Stop"), true));
}

// What a screen reader is told of a key (KeyUse) is what its press does: in
// each state that refuses keys, a key said to do nothing changes nothing when
// pressed, and the keys said to are the ones expected.
TEST(Keys, AKeySaidToDoNothingNowChangesNothing) {
    using Use = KeyReading::Use;
    const int sto = KeyTable::indexOfCode(Key::Sto), tenth = 9, rs = 32;
    // Each state has a function that brings a fresh machine into it, and pairs of a key index and
    // the use expected for that key there.
    const struct {
        const char* state;
        std::function<void(Machine&)> set;
        std::vector<std::pair<int, Use>> expected;
    } states[] = {
        {"the STO prompt",
         [](Machine& m) { press(m, {Key::Sto}); },
         {{0, Use::Acts}, {14, Use::Refused}, {KeyTable::kPower, Use::Refused}}},
        {"STO 1_",
         [](Machine& m) {
             // With one digit in, the prompt takes another digit only. Key 0 of the table, which
             // acts at the empty STO prompt, is refused here.
             press(m, {Key::Sto, Key::D1});
         },
         {{0, Use::Refused}, {tenth, Use::Refused}, {KeyTable::indexOfCode(Key::D2), Use::Acts}}},
        {"the FIX prompt",
         [](Machine& m) {
             press(m, {Key::Shift, Key::D1});
         },
         {{tenth, Use::Acts}, {KeyTable::kShift, Use::Acts}, {KeyTable::kAlpha, Use::Refused}}},
        {"the stack letter prompt",
         [](Machine& m) {
             press(m, {Key::Sto, Key::Dot});
         },
         {{KeyTable::indexOfCode(Key::Times), Use::Acts}, {0, Use::Refused}}},
        {"switched off",
         [](Machine& m) { m.sim.bOFF = true; },
         {{KeyTable::kPower, Use::Acts}, {sto, Use::Off}}},
        {"a program running",
         [](Machine& m) {
             m.sim.bRun = true;
             // Without the active timer this would count as a pause, in which keys are not
             // refused.
             m.sim.TRun->start(10, Timer::Mode::Multiple);
         },
         {{rs, Use::Acts}, {KeyTable::kPower, Use::Acts}, {sto, Use::Running}}},
    };
    // Joins the machine dump with the display, the pending sequence and the state fields into one
    // text, so a change in any of them makes two texts differ. The bars keep neighbouring fields
    // from running together.
    const auto shown = [](const Machine& m) {
        return dumpMachine(m) + m.calc.DispReg + '|' + m.calc.Sequence + '|' +
               QString::number(m.sim.state) + '|' + QString::number(m.sim.KeyState) + '|' +
               QString::number(m.sim.bOFF) + QString::number(m.sim.bRun);
    };
    for (const auto& state : states) {
        SCOPED_TRACE(state.state);
        for (const auto& [key, use] : state.expected) {
            // A new machine for each key, since a key that acts would take the machine out of the
            // state under test.
            TestMachine t;
            state.set(*t);
            EXPECT_EQ(Calculator::KeyUse(*t, key), use) << key;
        }
        for (int key = 0; key < KeyTable::kCount; ++key) {
            TestMachine t;
            state.set(*t);
            // Keys said to act are left out because they may change anything. All the others in
            // the table are pressed and released, and must leave the text as it was.
            if (Calculator::KeyUse(*t, key) == Use::Acts) continue;
            const QString before = shown(*t);
            Calculator::ButDown(*t, key);
            Calculator::ButUp(*t, key);
            EXPECT_EQ(shown(*t), before) << key;
        }
    }
}

TEST(Keys, PowerStopsARunningProgramWithoutSwitchingOff) {
    TestMachine t;
    t->sim.bRun = true;
    t->sim.TRun->start(10, Timer::Mode::Multiple);
    // The first press is spent on stopping the run; the calculator stays on.
    press(*t, {Key::On});
    EXPECT_FALSE(t->sim.bRun);
    EXPECT_FALSE(t->sim.bOFF);
}

TEST(Keys, APausingProgramLetsTheKeyboardWork) {
    TestMachine t;
    t->sim.bRun = true;  // the run timer is off during a pause
    press(*t, {Key::D5});
    EXPECT_TRUE(t->sim.bNedit);
}

TEST(Keys, ANulledKeyDuringAPauseResumesTheRun) {
    TestMachine t;
    t->sim.bRun = true;
    // Set by hand in place of holding a key for a second, together with the NULL text that goes
    // with it.
    t->setFlag(Flags::KeyNulled, true);
    t->calc.DispReg = Cell::text(QStringLiteral("NULL"));
    keyUp(*t, Key::D5);
    EXPECT_TRUE(t->sim.TRun->isActive());
    // Outside a run the release clears this flag; here it stays set while the run timer starts
    // again.
    EXPECT_TRUE(t->flag(Flags::KeyNulled));
    // The run shows its own display again, and at its end what it left.
    EXPECT_TRUE(t->calc.DispReg.isEmpty());
}

TEST(Keys, APausedCatalogEndsAtAnyOtherKey) {
    TestMachine t;
    // The flag without a running TCatalog is a paused catalog.
    t->setFlag(Flags::Catalog, true);
    t->sim.CurrCatalog = QStringList{"SIN", "COS"};
    t->calc.DispReg = Cell::text(QStringLiteral("SIN"));
    // The back key is used up by ending the catalog: DownAction is true, so its release does
    // nothing more. A digit, tried below on a second machine, ends the catalog and then opens an
    // entry as well.
    keyDown(*t, Key::Back);
    EXPECT_FALSE(t->flag(Flags::Catalog));
    EXPECT_TRUE(t->sim.CurrCatalog.isEmpty());
    EXPECT_TRUE(t->calc.DispReg.isEmpty());
    EXPECT_TRUE(t->calc.DownAction);

    TestMachine u;
    u->setFlag(Flags::Catalog, true);
    u->sim.CurrCatalog = QStringList{"SIN"};
    press(*u, {Key::D5});
    EXPECT_FALSE(u->flag(Flags::Catalog));
    EXPECT_TRUE(u->sim.bNedit);  // and the key acts
}

TEST(Keys, ARunningCatalogSlowsWhileAKeyIsHeld) {
    TestMachine t;
    t->setFlag(Flags::Catalog, true);
    t->sim.TCatalog->start(200, Timer::Mode::Multiple);
    keyDown(*t, Key::D5);
    // Holding a key doubles the period from 200 to 400 ms, and the release puts 200 back. The key
    // itself does not act and the catalog goes on.
    EXPECT_EQ(t->sim.TCatalog->period(), 400);
    EXPECT_FALSE(t->sim.bNedit);
    keyUp(*t, Key::D5);
    EXPECT_EQ(t->sim.TCatalog->period(), 200);
    EXPECT_TRUE(t->flag(Flags::Catalog));
}

// Feeds characters as the computer keyboard does. There is no release event: KeyUpIndex holds the
// key still down, and it goes back to -1 when TKeyUp ends after 100 ms or something else releases
// the key first. Each test gets its own machine.
class TypedKeys : public ::testing::Test {
  protected:
    // Binds characters to keys; a character without a binding only beeps.
    void SetUp() override { General::DefaultKeyboard(*t); }
    void type(const char* text, bool autoRepeat = false) {
        Calculator::Event_KeyDown(*t, QString::fromLatin1(text), autoRepeat);
    }
    TestMachine t;
};

TEST_F(TypedKeys, PressNowAndReleaseAHundredMillisecondsLater) {
    type("5");
    EXPECT_TRUE(t->sim.bNedit);
    EXPECT_EQ(t->sim.KeyUpIndex, 23);
    t.clock->advance(99);
    EXPECT_EQ(t->sim.KeyUpIndex, 23);
    t.clock->advance(1);
    EXPECT_EQ(t->sim.KeyUpIndex, -1);
    EXPECT_EQ(t.beep->count, 1);
}

TEST_F(TypedKeys, AnAutoRepeatWhileTheReleaseIsPendingIsIgnored) {
    type("5");
    type("5", true);
    // The sequence starts with the sign of the entry, so a second 5 would have made it +55.
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("+5"));
    EXPECT_EQ(t.beep->count, 1);
    type("6", true);  // another key releases the first at once
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("+56"));
    t.clock->advance(100);
    EXPECT_EQ(t->sim.KeyUpIndex, -1);
    // The first 6 was released at 100 ms, so this repeat finds no key pending and counts as a new
    // press.
    type("6", true);  // held past its release: the key repeats
    EXPECT_EQ(t->calc.Sequence, QStringLiteral("+566"));
}

// Fast typing: each key comes while the one before still waits for its
// release; every key counts, a key typed twice too, in order.
TEST(TypedKeysFast, EveryKeyCountsAtAnyTypingSpeed) {
    // Gaps below 100 ms bring the next key before the release timer ends, and 150 brings it after.
    // With 0, all ten keys arrive at the same instant.
    for (int gap : {0, 30, 70, 99, 150}) {
        SCOPED_TRACE(gap);
        TestMachine t;
        General::DefaultKeyboard(*t);
        // Nine keys build 1100.0011 and the backspace takes off the last 1. A lost double digit or
        // a swapped pair would change the result.
        for (const char* k : {"1", "1", "0", "0", ".", "0", "0", "1", "1", "\b"}) {
            Calculator::Event_KeyDown(*t, QString::fromLatin1(k));
            t.clock->advance(gap);
        }
        t.clock->advance(100);
        EXPECT_EQ(t->calc.Sequence, QStringLiteral("+1100.001"));
        EXPECT_EQ(t->sim.KeyUpIndex, -1);
        EXPECT_FALSE(t->sim.TKeyUp->isActive());
    }
}

// A command (a shortcut, a menu click, the memory viewer) a moment after a
// typed key: the key still acts, then the command.
TEST_F(TypedKeys, AKeyTypedJustBeforeACommandActsFirst) {
    type("7");
    t.clock->advance(100);
    type("\r");
    // ENTER is down for only 12 ms here, so its release is still pending when the reset comes.
    t.clock->advance(12);
    General::ResetCalcState(*t);
    EXPECT_EQ(t->sim.KeyUpIndex, -1);
    EXPECT_FALSE(t->sim.TKeyUp->isActive());
    // The 7 is in Y only if ENTER was carried out before the reset dropped the pending key.
    EXPECT_EQ(Cell::decimal(t->calc.Stack[VarsCalculator::Y]), Decimal(7));
    type("1");
    // The 1 replaces the copy of 7 that ENTER left in X, so the sum is 7 + 1 = 8.
    type("+");
    t.clock->advance(100);
    EXPECT_EQ(Cell::decimal(t->calc.Stack[VarsCalculator::X]), Decimal(8));
}

TEST_F(TypedKeys, AnUnboundCharacterOnlyBeeps) {
    type("#");
    EXPECT_EQ(t.beep->count, 1);
    EXPECT_EQ(t->sim.KeyUpIndex, -1);
    EXPECT_FALSE(t->sim.bNedit);
}

TEST_F(TypedKeys, ReturnPressesEnterAndTheLowestKeyWins) {
    // Binds character code 13, the return character, to key 3 as well as to its default key 33.
    // The lower index is taken.
    t->sim.KeyEquiv[3] = QStringLiteral("013");
    type("\r");
    EXPECT_EQ(t->sim.KeyUpIndex, 3);
    t.clock->advance(100);
    // Loading the defaults again removes the extra binding, so the same character now reaches key
    // 33.
    General::DefaultKeyboard(*t);
    type("\r");
    EXPECT_EQ(t->sim.KeyUpIndex, 33);
}

}  // namespace
