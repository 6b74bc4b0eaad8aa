/*
 * Presses the SHIFT, USER, PRGM, ALPHA and ON keys and checks the modes they switch, together with
 * what is displayed, spoken and redrawn. Leaving an entry or ALPHA text open in program mode has a
 * further effect, since the mode key that closes it also stores it as a program line. A recording
 * view sees direct redraws and hiding, while power and quit notices are collected and reach their
 * recorder only at a flush, so tests flush before counting them.
 */
#include "engine/ModeKeys.h"
#include "core/Cell.h"
#include "engine/Display.h"
#include "functions/Builtins.h"
#include "support/EngineFakes.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

constexpr int X = VarsCalculator::X;
using Said = std::pair<QString, bool>;

TEST(ModeKeys, ShiftTogglesAndSpeaks) {
    TestMachine t;
    RecordingView view;
    t->setView(&view);
    press(*t, {Key::Shift});
    EXPECT_TRUE(t->flag(Flags::Shift));
    press(*t, {Key::Shift});
    EXPECT_FALSE(t->flag(Flags::Shift));
    EXPECT_EQ(view.shiftRedraws, 2);
    EXPECT_EQ(t.speech->said, std::vector<Said>({{"Shift ON", true}, {"Shift OFF", true}}));
    // SHIFT has done its work at the press, so the release has nothing to execute.
    EXPECT_TRUE(t->calc.DownAction);
}

TEST(ModeKeys, UserTogglesAndRedrawsTheKeys) {
    TestMachine t;
    RecordingView view;
    t->setView(&view);
    press(*t, {Key::User});
    EXPECT_TRUE(t->flag(Flags::User));
    EXPECT_GE(view.keyRedraws, 1);
    EXPECT_EQ(t.speech->said.front(), Said("User mode ON", true));
    press(*t, {Key::User});
    EXPECT_FALSE(t->flag(Flags::User));
}

TEST(ModeKeys, PrgmMovesAPointerInAModuleToTheTopOfUserMemory) {
    TestMachine t;
    auto module = std::make_shared<ModuleClass>();
    auto prg = std::make_shared<ProgramClass>();
    prg->Listing = QStringList{"LBL\"M\"", "END"};
    module->Prg.push_back(prg);
    t->calc.CModules.push_back(module);
    // Module 0 is user memory, so the module just added is number 1.
    t->calc.currMod = 1;
    t->calc.currPrg = 0;
    t->calc.currLine = 1;
    press(*t, {Key::Prgm});
    EXPECT_TRUE(t->flag(Flags::Program));
    EXPECT_EQ(t->calc.currMod, 0);
    // -1 for both program and line means the top of memory, ahead of any program. The display then
    // shows the REG text there instead of a program line.
    EXPECT_EQ(t->calc.currPrg, -1);
    EXPECT_EQ(t->calc.currLine, -1);
    EXPECT_EQ(t->calc.DispReg, Cell::text(Calculator::ProgramTopText(*t)));
    EXPECT_TRUE(Calculator::ProgramTopText(*t).contains(QRegularExpression("^00 REG \\d\\d+$")));
    EXPECT_EQ(t.speech->said.back(), Said("Program Mode ON", true));
}

TEST(ModeKeys, PrgmPullsThePointerBackOntoTheLastLine) {
    TestMachine t;
    addCurrentProgram(*t, {"LBL\"A\"", "SIN", "END"});
    // Far past the end of a listing of three lines; PRGM brings it back to the last index, 2.
    t->calc.currLine = 9;
    press(*t, {Key::Prgm});
    EXPECT_EQ(t->calc.currLine, 2);

    TestMachine u;
    addCurrentProgram(*u, {});
    u->calc.currLine = 0;
    press(*u, {Key::Prgm});
    EXPECT_EQ(u->calc.currLine, -1);  // no line to show
}

TEST(ModeKeys, PrgmLeavesAlphaModeAndLeavingItShowsX) {
    TestMachine t;
    // PRGM has to switch ALPHA off itself, as the ALPHA key is not pressed a second time.
    press(*t, {Key::Alpha, Key::Prgm});
    EXPECT_FALSE(t->flag(Flags::Alpha));
    EXPECT_TRUE(t->flag(Flags::Program));
    press(*t, {Key::Prgm});
    EXPECT_FALSE(t->flag(Flags::Program));
    EXPECT_EQ(t->calc.DispReg, t->calc.Stack[X]);
    EXPECT_EQ(t.speech->said.back(), Said("Program Mode OFF", true));
}

TEST(ModeKeys, AlphaKeyShowsTheRegisterAndHidesItAgain) {
    TestMachine t;
    t->calc.AlphaReg = QStringLiteral("HELLO");
    press(*t, {Key::Alpha});
    EXPECT_TRUE(t->flag(Flags::Alpha));
    EXPECT_EQ(t->calc.DispReg, Cell::text(QStringLiteral("HELLO")));
    EXPECT_EQ(t.speech->said.back(), Said("Alpha Mode ON", false));
    press(*t, {Key::Alpha});
    EXPECT_FALSE(t->flag(Flags::Alpha));
    EXPECT_TRUE(t->calc.DispReg.isEmpty());
    EXPECT_EQ(t.speech->said.back(), Said("Alpha Mode Off", false));
}

TEST(ModeKeys, AlphaAndPrgmRecordAnOpenEntryInProgramMode) {
    // Either mode key must close the open 12 and store it as a line; otherwise the digits would be
    // lost with the change of mode.
    for (int modeKey : {Key::Alpha, Key::Prgm}) {
        TestMachine t;
        press(*t, {Key::Prgm, Key::D1, Key::D2, modeKey});
        EXPECT_FALSE(t->sim.bNedit);
        const auto& prgs = t->calc.userMemory().Prg;
        if (prgs.empty()) FAIL() << "line insertion missing";
        // A listing line holds fields separated by a null character, and the first is the
        // instruction's text.
        EXPECT_EQ(prgs[0]->Listing.value(0).section(QChar(0), 0, 0), QStringLiteral("12"));
    }
}

TEST(ModeKeys, AlphaInProgramModeRecordsTheQuotedText) {
    TestMachine t;
    // 11 and 12 are the key codes of A and B on the ALPHA keyboard. The second ALPHA ends the text
    // and stores it with an opening quote and no closing one.
    press(*t, {Key::Prgm, Key::Alpha, 11, 12, Key::Alpha});
    EXPECT_FALSE(t->flag(Flags::Alpha));
    EXPECT_FALSE(t->sim.bAedit);
    EXPECT_TRUE(t->calc.Sequence.isEmpty());
    const auto& prgs = t->calc.userMemory().Prg;
    if (prgs.empty()) FAIL() << "line insertion missing";
    EXPECT_EQ(prgs[0]->Listing.value(0).section(QChar(0), 0, 0), QStringLiteral("\"AB"));
}

TEST(ModeKeys, PowerOffAndOnWithoutQuitting) {
    TestMachine t;
    RecordingView view;
    RecordingChanges changes(*t);
    t->setView(&view);
    // With this off, the key only switches the calculator off and asks for no quit.
    t->sim.bOnMode = false;
    // These flags, and Audio below, are set to the opposite of what switching on must leave, so
    // the checks at the end prove that each was reset.
    for (int f : {12, 20, 24, 25, 52})
        t->setFlag(f, true);
    t->setFlag(Flags::Audio, false);

    press(*t, {Key::On});
    EXPECT_TRUE(t->sim.bOFF);
    changes.flush();
    // The counts add up over the whole test: 1 after switching off and 2 after switching on again.
    EXPECT_EQ(changes.count(Aspect::Power), 1);  // the memory viewer hides
    EXPECT_EQ(changes.count(Aspect::Quit), 0);
    EXPECT_TRUE(view.visibility.empty());
    EXPECT_EQ(t.speech->said.back(), Said("Calculator OFF", false));  // at the release

    press(*t, {Key::D5});
    EXPECT_FALSE(t->sim.bNedit);

    // The 5 pressed while off was answered in speech too, so the list is emptied to make the
    // switch-on message the first entry.
    t.speech->said.clear();
    press(*t, {Key::On});
    EXPECT_FALSE(t->sim.bOFF);
    EXPECT_EQ(t.speech->said.front(), Said("Turn Calculator ON", true));
    for (int f : {12, 20, 24, 25, 52})
        EXPECT_FALSE(t->flag(f)) << f;
    EXPECT_TRUE(t->flag(Flags::Audio));
    changes.flush();
    EXPECT_EQ(changes.count(Aspect::Power), 2);  // and shows again
}

TEST(ModeKeys, PowerWithOnModeStartsTheQuit) {
    TestMachine t;
    RecordingView view;
    RecordingChanges changes(*t);
    t->setView(&view);
    ASSERT_TRUE(t->sim.bOnMode);
    // Only the press, without a release: hiding the view and asking for the quit must not wait for
    // the key to come up.
    keyDown(*t, Key::On);
    EXPECT_TRUE(t->sim.bOFF);
    EXPECT_EQ(view.visibility, std::vector<bool>({false}));
    EXPECT_EQ(t.speech->said.back(), Said("Calculator OFF", true));
    // The application quits after the key's event, at the notice.
    EXPECT_TRUE(t->changes().pending() & Aspect::Quit);
    changes.flush();
    EXPECT_EQ(changes.count(Aspect::Quit), 1);

    TestMachine withoutShell;  // nobody follows: the calculator only switches off
    press(*withoutShell, {Key::On});
    EXPECT_TRUE(withoutShell->sim.bOFF);
}

TEST(ModeKeys, PowerInProgramModeSwitchesOffWithoutRecording) {
    TestMachine t;
    t->sim.bOnMode = false;
    press(*t, {Key::Prgm, Key::On});
    EXPECT_TRUE(t->sim.bOFF);
    // Switching off must not store a line, and so creates no program in the empty memory. Program
    // mode does not outlast the power cycle either.
    EXPECT_TRUE(t->calc.userMemory().Prg.empty());
    press(*t, {Key::On});
    EXPECT_FALSE(t->flag(Flags::Program));
}

TEST(ModeKeys, PowerOnRunsTheProgramAtThePointerWithFlag11) {
    TestMachine t;
    t->sim.bOnMode = false;
    addCurrentProgram(*t, {"LBL\"A\"", "SIN", "END"});
    t->calc.currLine = 0;
    press(*t, {Key::On});
    // Set while the calculator is off, so that the next switch-on finds it.
    t->setFlag(Flags::AutoRun, true);
    t.sound->played.clear();
    press(*t, {Key::On});
    // The flag serves for one start and is cleared by it.
    EXPECT_FALSE(t->flag(Flags::AutoRun));
    EXPECT_TRUE(t->sim.bRun);
    EXPECT_TRUE(t->sim.TRun->isActive());
    // The sound is expected only where a BEEP function is in the table of built-ins.
    if (Builtins::find(QStringLiteral("BEEP"))) {
        EXPECT_FALSE(t.sound->played.isEmpty());
    }
}

TEST(ModeKeys, PowerOnWithFlag11AndNoProgramRunsNothing) {
    TestMachine t;
    t->sim.bOnMode = false;
    press(*t, {Key::On});
    t->setFlag(Flags::AutoRun, true);
    press(*t, {Key::On});
    // The flag is used up even though there is no program to start.
    EXPECT_FALSE(t->flag(Flags::AutoRun));
    EXPECT_FALSE(t->sim.bRun);
}

}  // namespace
