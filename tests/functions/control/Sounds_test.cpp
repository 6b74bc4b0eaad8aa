/*
 * Exercises BEEP, TONE and OFF on a ControlMachine and compares return codes, sounds played and
 * trace rows. A TONE run with audio on starts a pause of 100 on the test clock, which holds back
 * its trace row and a running program; the tests end it with advance. In program mode the
 * instructions are recorded as steps instead of taking effect.
 */
#include "functions/control/ControlFixture.h"
#include "support/EngineFakes.h"

#include <gtest/gtest.h>

using BuildFns::BEEPSOUND;
using BuildFns::COFF;
using BuildFns::TONESOUND;

TEST(Sounds, BeepSoundsOnlyWithAudioButAlwaysPrints) {
    ControlMachine t;
    t->calc.Stack[VarsCalculator::X] = Cell::number(2);
    t->setFlag(Flags::Audio, true);
    EXPECT_EQ(t.perform(BEEPSOUND, "BEEP"), 0);
    t->setFlag(Flags::Audio, false);
    EXPECT_EQ(t.perform(BEEPSOUND, "BEEP"), 0);
    // One entry after two calls: the call with audio off returned 0 and traced its row, but played
    // nothing.
    EXPECT_EQ(t.sound->played, QStringList{"Sbeep"});
    EXPECT_EQ(t.rows(), (QStringList{"BEEP | 2.0000", "BEEP | 2.0000"}));
}

TEST(Sounds, ToneOperands) {
    const struct {
        const char* name;
        QString instruction;
        int result;
        QStringList played;
        QString tape;
    } cases[] = {
        {"direct", "TONE 5", 0, {"Tone5"}, "TONE 5"},
        {"register_number", "TONE IND 10", 0, {}, "TONE 12"},
        {"register_text", "TONE IND 11", 0, {"Tone0"}, "TONE 0"},
        {"register_negative", "TONE IND 12", 0, {}, "TONE -3"},
        {"stack", "TONE IND X", 0, {"Tone7"}, "TONE 7"},
        {"register_past_end", "TONE IND 20", 4, {}, ""},
        {"register_below_0", "TONE IND -1", 4, {}, ""},
        {"four_words", "TONE IND ST X", 4, {}, ""},
        {"one_word", "TONE", 4, {}, ""},
    };
    for (const auto& c : cases) {
        ControlMachine t;
        t->setFlag(Flags::Audio, true);
        // Twenty registers have the indexes 0 to 19, so IND 20 is the first one past the end.
        t->calc.MREG = QStringList(20, Cell::zero());
        t->calc.MREG[10] = Cell::number(12);
        t->calc.MREG[11] = Cell::text("ABC");
        t->calc.MREG[12] = Cell::number(-3.5);
        // The fraction is cut, not rounded: 7.9 plays Tone7, and -3.5 in register 12 traces as -3.
        t->calc.Stack[VarsCalculator::X] = Cell::number(7.9);
        EXPECT_EQ(t.perform(TONESOUND, c.instruction), c.result) << c.name;
        // 12 and -3 still return 0 and reach the tape, but have no tone to play.
        EXPECT_EQ(t.sound->played, c.played) << c.name;
        EXPECT_TRUE(t->calc.Sequence.isEmpty());
        // The trace line follows the pause.
        EXPECT_TRUE(t.rows().isEmpty()) << c.name;
        t.clock->advance(100);
        EXPECT_EQ(t.rows(), c.tape.isEmpty() ? QStringList{} : QStringList{c.tape}) << c.name;
    }
}

TEST(Sounds, ToneWithoutAudioIsSilentWithoutPause) {
    ControlMachine t;
    t->setFlag(Flags::Audio, false);
    EXPECT_EQ(t.perform(TONESOUND, "TONE 5"), 0);
    // Without a tone no pause timer starts, and unlike BEEP no row appears even later.
    EXPECT_FALSE(t->sim.TTone->isActive());
    t.clock->advance(200);
    EXPECT_TRUE(t.sound->played.isEmpty());
    EXPECT_TRUE(t.rows().isEmpty());
}

TEST(Sounds, ARunningProgramWaitsForTheTone) {
    ControlMachine t;
    t->setFlag(Flags::Audio, true);
    t->sim.bRun = true;
    t->sim.TRun->start(10, Timer::Mode::Multiple);
    // An empty action lets the clock move without running program steps.
    t->sim.TRun->action = [] {};
    EXPECT_EQ(t.perform(TONESOUND, "TONE 1"), 0);
    EXPECT_FALSE(t->sim.TRun->isActive());
    t.clock->advance(99);
    EXPECT_FALSE(t->sim.TRun->isActive());
    t.clock->advance(1);
    EXPECT_TRUE(t->sim.TRun->isActive());
    EXPECT_EQ(t.rows(), QStringList{"TONE 1"});

    // A run stopped meanwhile stays stopped.
    EXPECT_EQ(t.perform(TONESOUND, "TONE 2"), 0);
    // The end of the pause has to look at bRun again; restarting TRun regardless would revive a
    // stopped run.
    t->sim.bRun = false;
    t.clock->advance(100);
    EXPECT_FALSE(t->sim.TRun->isActive());
}

TEST(Sounds, AToneDuringThePauseOfAnotherPrintsBothInOrder) {
    ControlMachine t;
    t->setFlag(Flags::Audio, true);
    t.perform(TONESOUND, "TONE 1");
    t.clock->advance(50);
    t.perform(TONESOUND, "TONE 2");
    // The second TONE prints the held row of the first at once, at 50 instead of 100, so no row is
    // lost.
    EXPECT_EQ(t.rows(), QStringList{"TONE 1"});
    t.clock->advance(100);
    EXPECT_EQ(t.rows(), (QStringList{"TONE 1", "TONE 2"}));
}

TEST(Sounds, ProgramModeRecordsSoundsAndOff) {
    ControlMachine t;
    t->setFlag(Flags::Program, true);
    t->setFlag(Flags::Audio, true);
    t.perform(BEEPSOUND, "BEEP");
    t.perform(TONESOUND, "TONE 3");
    t.perform(COFF, "OFF");
    // Recording must leave no side effects: no sound is played and bOFF stays false.
    EXPECT_EQ(t.program(0, 0).Listing, (QStringList{"BEEP", "TONE 3", "OFF"}));
    EXPECT_TRUE(t.sound->played.isEmpty());
    EXPECT_FALSE(t->sim.bOFF);
    EXPECT_EQ(t.rows(), (QStringList{"00BEEP", "01TONE 3", "02OFF"}));
}

TEST(Sounds, OffKeepsARunGoingAndHidesTheMemoryViewer) {
    ControlMachine t;
    RecordingChanges changes(*t);
    t->sim.bRun = true;
    t->setFlag(Flags::Message, true);
    EXPECT_EQ(t.perform(COFF, "OFF"), 0);
    EXPECT_TRUE(t->sim.bOFF);
    EXPECT_TRUE(t->sim.bRun);
    changes.flush();
    EXPECT_EQ(changes.count(Aspect::Power), 1);  // the open viewer hides, and shows at power on
    EXPECT_EQ(changes.count(Aspect::Quit), 0);
    EXPECT_FALSE(t->flag(Flags::Message));
    EXPECT_TRUE(t->calc.Sequence.isEmpty());
}
