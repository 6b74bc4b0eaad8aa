#include "core/GatedTimers.h"
#include "core/Cell.h"
#include "core/ManualTimers.h"
#include "core/Timer.h"
#include "core/UnattendedDialogs.h"
#include "engine/Run.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <stdexcept>

// A modal dialog runs an event loop of its own. The fake dialogs here let the
// clock run while they are "open", as that loop would: nothing of the machine
// may run until the dialog has closed.

namespace {

TEST(GatedTimers, ATurnMissedWhileHeldRunsOnceAfterTheRelease) {
    ManualTimers clock;
    GatedTimers gate(clock);
    int single = 0, repeating = 0, rearmed = 0;
    auto a = gate.createTimer();
    a->action = [&] { ++single; };
    a->start(100, Timer::Mode::Single);
    auto b = gate.createTimer();
    b->action = [&] { ++repeating; };
    b->start(100, Timer::Mode::Multiple);
    auto c = gate.createTimer();
    c->action = [&] { ++rearmed; };
    c->start(100, Timer::Mode::Single);

    gate.hold();
    gate.hold();
    clock.advance(500);
    EXPECT_EQ(single + repeating + rearmed, 0);
    EXPECT_EQ(a->mode(), Timer::Mode::Single);  // still to come
    c->start(1000, Timer::Mode::Single);        // armed anew: the missed turn is gone
    gate.release();
    clock.advance(0);
    EXPECT_EQ(single + repeating + rearmed, 0);  // one hold is left
    gate.release();
    EXPECT_EQ(single + repeating, 0);  // not inside the call that closed the dialog
    clock.advance(0);
    EXPECT_EQ(single, 1);
    EXPECT_EQ(repeating, 1);
    EXPECT_EQ(rearmed, 0);
    EXPECT_EQ(a->mode(), Timer::Mode::Off);
    clock.advance(100);
    EXPECT_EQ(single, 1);
    EXPECT_EQ(repeating, 2);  // on its own pace again
}

// A catalog listing and a scrolling message are under way when a question is
// asked: while it is open, neither moves.
TEST(GatedTimers, NoMachineActionRunsWhileADialogIsOpen) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Printer, true);
    press(m, {Key::Shift, Key::Enter, Key::D3});  // CAT 3
    t.clock->advance(400);
    m.calc.DispReg = Cell::text(QStringLiteral("A MESSAGE MUCH TOO WIDE"));
    m.setFlag(Flags::Scrolling, true);
    m.sim.TScroll->start(100, Timer::Mode::Multiple);
    const int entries = m.sim.CatCounter;
    const qsizetype lines = m.tape.rowCount();
    ASSERT_EQ(entries, 2);

    int opened = 0;
    t.dialogs->whileOpen = [&] {
        ++opened;
        const int view = m.sim.ScrollView;
        t.clock->advance(1000);
        EXPECT_EQ(m.sim.CatCounter, entries);
        EXPECT_EQ(m.tape.rowCount(), lines);
        EXPECT_EQ(m.sim.ScrollView, view);
    };
    m.dialogs().ask(QStringLiteral("Go on?"), {QStringLiteral("Yes"), QStringLiteral("No")});
    t.dialogs->whileOpen = nullptr;
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(m.sim.CatCounter, entries);
    t.clock->advance(0);  // each missed turn, once
    EXPECT_EQ(m.sim.CatCounter, entries + 1);
    t.clock->advance(200);
    EXPECT_EQ(m.sim.CatCounter, entries + 2);
}

// A script error while a program runs raises its box inside the run timer's
// tick: the box is shown once the tick has returned, and the program goes on
// (Continue, as a box closed without a choice) only after it has been closed.
TEST(GatedTimers, TheErrorBoxOfARunningProgramWaitsForItsTickAndHoldsTheRun) {
    TestMachine t;
    Machine& m = *t;
    const QString failing = QStringLiteral("ROM RB:SR(1) = 1 / 0");
    addCurrentProgram(m, {failing, QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")},
                      0);
    Calculator::RUNSTOP(m, true);
    t.dialogs->answers = {1};  // Continue

    int opened = 0;
    t.dialogs->whileOpen = [&] {
        ++opened;
        EXPECT_FALSE(m.timers().inAction());
        const int line = m.calc.currLine;
        const QString x = m.calc.Stack[VarsCalculator::X];
        t.clock->advance(500);
        EXPECT_EQ(m.calc.currLine, line);
        EXPECT_EQ(m.calc.Stack[VarsCalculator::X], x);
    };
    t.clock->advance(10);
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(t.dialogs->questions.size(), 1);
    EXPECT_TRUE(t.dialogs->questions[0].startsWith(QStringLiteral("Error: Line=")));
    t.dialogs->whileOpen = nullptr;
    EXPECT_TRUE(m.sim.bRun);
    t.clock->advance(100);
    EXPECT_EQ(Cell::value(m.calc.Stack[VarsCalculator::X]), 9);
}

// Messages keep their order with the questions that follow them in the same
// action.
TEST(GatedTimers, AWaitingMessageIsShownBeforeTheNextQuestion) {
    TestMachine t;
    Machine& m = *t;
    QStringList shown;
    t.dialogs->whileOpen = [&] {
        shown << (t.dialogs->messages.isEmpty() ? QString() : t.dialogs->messages.last()) + "|" +
                     (t.dialogs->questions.isEmpty() ? QString() : t.dialogs->questions.last());
    };
    auto timer = m.timers().createTimer();
    timer->action = [&] {
        m.dialogs().message(QStringLiteral("first"));
        EXPECT_TRUE(t.dialogs->messages.isEmpty());
        m.dialogs().ask(QStringLiteral("then"), {QStringLiteral("OK")});
        m.dialogs().message(QStringLiteral("last"));
    };
    timer->start(10, Timer::Mode::Single);
    t.clock->advance(10);
    EXPECT_EQ(t.dialogs->messages, QStringList({"first", "last"}));
    EXPECT_EQ(shown, QStringList({"first|", "first|then", "last|then"}));
}

// An action that throws after raising a message never returns: the crash
// report that follows must not wait behind it.
TEST(GatedTimers, AMessageLeftByAThrowingActionGoesWithTheNextOne) {
    TestMachine t;
    Machine& m = *t;
    auto timer = m.timers().createTimer();
    timer->action = [&] {
        m.dialogs().message(QStringLiteral("raised"));
        throw std::runtime_error("failed");
    };
    timer->start(10, Timer::Mode::Single);
    EXPECT_THROW(t.clock->advance(10), std::runtime_error);
    EXPECT_FALSE(m.timers().inAction());
    m.dialogs().message(QStringLiteral("report"));
    EXPECT_EQ(t.dialogs->messages, QStringList({"raised", "report"}));
}

}  // namespace

// A run that ends with no one there to answer: from the divert on, nothing
// shows, nothing waits for its action to return, and every question is
// dismissed; what was waiting goes along.
TEST(GatedTimers, DivertedDialogsShowNothingAndWaitForNothing) {
    TestMachine t;
    Machine& m = *t;
    UnattendedDialogs unattended;
    QStringList atDivert;
    auto timer = m.timers().createTimer();
    timer->action = [&] {
        m.dialogs().message(QStringLiteral("waiting"));
        m.divertDialogs(unattended);
        atDivert = unattended.takeMessages();
        m.dialogs().message(QStringLiteral("at once"));
        EXPECT_EQ(unattended.takeMessages(), QStringList({"at once"}));
        EXPECT_EQ(m.dialogs().ask(QStringLiteral("Save?"), {"Save", "Discard", "Cancel"}), 2);
        EXPECT_TRUE(m.dialogs().openFile(QStringLiteral("Open"), QString()).isEmpty());
        EXPECT_TRUE(m.dialogs().saveFile(QStringLiteral("Save"), {}, {}, {}).isEmpty());
    };
    timer->start(10, Timer::Mode::Single);
    t.clock->advance(10);
    EXPECT_EQ(atDivert, QStringList({"waiting"}));
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    EXPECT_TRUE(t.dialogs->questions.isEmpty());
}
