/*
 * Checks a clock driven by hand: advance moves its time and runs the actions of the timers that
 * fall due on the way, each at its own due time. Timers come from createTimer, and start, reset
 * and stop set, restart or cancel their countdown.
 */
#include "core/ManualTimers.h"
#include "core/Timer.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

TEST(ManualTimers, FiresSingleAndRepeatingTimersInTimeOrder) {
    ManualTimers clock;
    auto run = clock.createTimer();
    auto once = clock.createTimer();
    QStringList log;
    // The action reads the clock while it runs, so the log shows the due time and not the end of
    // the single advance to 30.
    run->action = [&] { log << QString("run@%1").arg(clock.nowMs()); };
    once->action = [&] { log << QString("once@%1").arg(clock.nowMs()); };
    run->start(10, Timer::Mode::Multiple);
    once->start(25, Timer::Mode::Single);

    clock.advance(30);

    EXPECT_EQ(log, QStringList({"run@10", "run@20", "once@25", "run@30"}));
    EXPECT_FALSE(once->isActive());
    EXPECT_TRUE(run->isActive());
    EXPECT_EQ(clock.nowMs(), 30);
}

TEST(ManualTimers, ResetRestartsTheCountdownAndOffStops) {
    ManualTimers clock;
    auto t = clock.createTimer();
    int fired = 0;
    t->action = [&] { ++fired; };
    t->start(1000, Timer::Mode::Single);
    clock.advance(900);
    t->reset();
    // By now 1800 ms have passed since the start, but the reset at 900 moved the due time to 1900.
    clock.advance(900);
    EXPECT_EQ(fired, 0);
    clock.advance(100);
    EXPECT_EQ(fired, 1);
    t->start(10, Timer::Mode::Multiple);
    t->stop();
    clock.advance(100);
    EXPECT_EQ(fired, 1);
}

TEST(ManualTimers, AnActionMayArmAnotherTimerWithinTheSameAdvance) {
    ManualTimers clock;
    auto first = clock.createTimer();
    auto second = clock.createTimer();
    int secondFired = -1;
    second->action = [&] { secondFired = int(clock.nowMs()); };
    // The first timer fires at 50, so the second is due at 150, still within the advance to 200.
    // Had the clock jumped to 200 first, the second would be due at 300 and secondFired would stay
    // -1.
    first->action = [&] { second->start(100, Timer::Mode::Single); };
    first->start(50, Timer::Mode::Single);
    clock.advance(200);
    EXPECT_EQ(secondFired, 150);
}

TEST(ManualTimers, ATimerMayOutliveItsClock) {
    auto clock = std::make_unique<ManualTimers>();
    auto t = clock->createTimer();
    t->start(10, Timer::Mode::Single);
    clock.reset();
    t->stop();  // must not touch the gone clock
    SUCCEED();
}
