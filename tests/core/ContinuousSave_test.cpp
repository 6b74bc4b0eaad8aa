#include "core/ContinuousSave.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/Preferences.h"
#include "core/ProgramEditing.h"
#include "engine/Display.h"
#include "support/ConfigHomeGuard.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int X = VarsCalculator::X;

// A machine whose saves are recorded: the memory images written and the
// tape saves, each with its time on the machine's clock.
struct SavedMachine {
    TestMachine t;
    QList<QByteArray> images;
    QList<qint64> imageTimes;
    QList<qint64> tapeTimes;
    // Whether the next writes succeed.
    std::function<bool()> writes = [] { return true; };
    ContinuousSave save{*t,
                        ContinuousSave::Files{[this] { return General::PrefImage(*t, t.settings); },
                                              [this](const QByteArray& image) {
                                                  if (!writes()) return false;
                                                  images << image;
                                                  imageTimes << t.clock->nowMs();
                                                  return true;
                                              },
                                              [this] {
                                                  if (!writes()) return false;
                                                  tapeTimes << t.clock->nowMs();
                                                  return true;
                                              }}};

    SavedMachine() { save.start(); }
    Machine& m() { return *t; }
    qint64 now() const { return t.clock->nowMs(); }
};

// A snapshot of what a save must leave alone.
struct Running {
    std::array<bool, Flags::kCount> flags;
    bool nedit, aedit, run, off;
    QString sequence, display;
    QStringList stack;

    explicit Running(Machine& m)
        : flags(m.calc.Flag),
          nedit(m.sim.bNedit),
          aedit(m.sim.bAedit),
          run(m.sim.bRun),
          off(m.sim.bOFF),
          sequence(m.calc.Sequence),
          display(Calculator::DisplayText(m)),
          stack(m.calc.Stack.begin(), m.calc.Stack.end()) {}
    bool operator==(const Running&) const = default;
};

}  // namespace

// 777 ENTER is on disk a second later, in the bytes the quit would write;
// at rest, for an hour, nothing is written and no timer waits. A key that
// changes nothing the file keeps writes nothing either, and a tape row
// writes the tape alone.
TEST(ContinuousSave, AChangeIsOnDiskAMomentLaterAndRestWritesNothing) {
    SavedMachine s;
    s.t.clock->advance(3600000);
    EXPECT_TRUE(s.images.isEmpty());
    EXPECT_FALSE(s.save.pending());

    press(s.m(), {Key::D7, Key::D7, Key::D7, Key::Enter});
    s.t.clock->advance(ContinuousSave::kDelayMs - 1);
    EXPECT_TRUE(s.images.isEmpty());
    s.t.clock->advance(1);
    ASSERT_EQ(s.images.size(), 1);
    EXPECT_TRUE(s.tapeTimes.isEmpty());
    TestMachine next;
    {
        ConfigHomeGuard home;
        ASSERT_TRUE(General::PrefStore(s.images[0]));
        QFile file(General::PrefPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_EQ(General::PrefRead(*next, next.settings, file), General::PrefReadResult::Whole);
    }
    EXPECT_EQ(Cell::value(next->calc.Stack[X]), 777);
    EXPECT_EQ(Cell::value(next->calc.Stack[VarsCalculator::Y]), 777);

    s.t.clock->advance(3600000);
    EXPECT_EQ(s.images.size(), 1);
    EXPECT_FALSE(s.save.pending());

    // SHIFT on and off again: the display is redrawn, the file stays.
    press(s.m(), {Key::Shift, Key::Shift});
    s.t.clock->advance(3600000);
    EXPECT_EQ(s.images.size(), 1);

    s.m().tape.append(QStringLiteral("777"), QStringLiteral("***"));
    s.t.clock->advance(ContinuousSave::kDelayMs);
    EXPECT_EQ(s.tapeTimes.size(), 1);
    EXPECT_EQ(s.images.size(), 1);

    // Stopped (the run ends), nothing more is saved.
    s.save.stop();
    press(s.m(), {Key::D5, Key::Enter});
    s.t.clock->advance(3600000);
    EXPECT_EQ(s.images.size(), 1);
}

// A save in the middle of an entry, an open prompt or a run: the calculator
// goes on as it was, on and with its transient states, while the file holds
// them cleared, as the quit stores them.
TEST(ContinuousSave, SavingLeavesTheRunningCalculatorAsItIs) {
    struct Case {
        const char* name;
        std::function<void(Machine&)> reach;
    };
    const Case cases[] = {
        {"a number half typed",
         [](Machine& m) {
             press(m, {Key::D1, Key::Dot, Key::D2});
         }},
        {"STO's prompt open",
         [](Machine& m) {
             press(m, {Key::D4, Key::Sto});
         }},
        {"ALPHA typed",
         [](Machine& m) {
             press(m, {Key::Alpha, 11, 12});
         }},
        {"a program running",
         [](Machine& m) {
             addCurrentProgram(
                 m, {QStringLiteral("LBL\"SIN\""), QStringLiteral("LBL 01"), QStringLiteral("1"),
                     QStringLiteral("+"), QStringLiteral("GTO 01"), QStringLiteral("END")});
             ProgramEditing::FindLabel(m, QStringLiteral("SIN"), true);
             press(m, {Key::Sin});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedMachine s;
        c.reach(s.m());
        // The state a key leaves: its notice delivered, the save not yet.
        s.t.clock->advance(10);
        const Running before(s.m());
        s.t.clock->advance(ContinuousSave::kDelayMs);
        ASSERT_EQ(s.images.size(), 1);
        if (before.run) {
            // Ticks ran meanwhile: the run goes on.
            EXPECT_TRUE(s.m().sim.bRun);
            EXPECT_TRUE(s.m().sim.TRun->isActive());
        } else {
            EXPECT_EQ(Running(s.m()), before);
        }
        EXPECT_FALSE(s.m().sim.bOFF);
        TestMachine next;
        QBuffer file(&s.images[0]);
        file.open(QIODevice::ReadOnly);
        ASSERT_EQ(General::PrefRead(*next, next.settings, file), General::PrefReadResult::Whole);
        for (int f : Flags::kTransient)
            EXPECT_FALSE(next->flag(f)) << f;
    }
}

// A program that runs for minutes is saved a moment after it starts, then
// every 30 s, not more; a moment after it stops, once more.
TEST(ContinuousSave, WhileAProgramRunsSavesAreSpaced) {
    SavedMachine s;
    Machine& m = s.m();
    addCurrentProgram(m,
                      {QStringLiteral("LBL\"SIN\""), QStringLiteral("LBL 01"), QStringLiteral("1"),
                       QStringLiteral("+"), QStringLiteral("GTO 01"), QStringLiteral("END")});
    ProgramEditing::FindLabel(m, QStringLiteral("SIN"), true);
    press(m, {Key::Sin});
    ASSERT_TRUE(m.sim.bRun);
    const qint64 started = s.now();
    s.t.clock->advance(95000);
    ASSERT_TRUE(m.sim.bRun);
    ASSERT_EQ(s.imageTimes.size(), 4);
    EXPECT_LE(s.imageTimes[0] - started, ContinuousSave::kDelayMs + 10);
    for (int i = 1; i < s.imageTimes.size(); ++i)
        EXPECT_EQ(s.imageTimes[i] - s.imageTimes[i - 1], ContinuousSave::kRunSpacingMs);
    // Each holds the sum the program had reached.
    EXPECT_GT(Cell::value(m.calc.Stack[X]), 1000);

    press(m, {Key::RunStop});
    s.t.clock->advance(10);
    ASSERT_FALSE(m.sim.bRun);
    const qint64 stopped = s.now();
    const double last = Cell::value(m.calc.Stack[X]);
    s.t.clock->advance(ContinuousSave::kDelayMs + 10);
    ASSERT_EQ(s.imageTimes.size(), 5);
    EXPECT_LE(s.imageTimes.last() - stopped, ContinuousSave::kDelayMs + 10);
    TestMachine next;
    QBuffer file(&s.images.last());
    file.open(QIODevice::ReadOnly);
    ASSERT_EQ(General::PrefRead(*next, next.settings, file), General::PrefReadResult::Whole);
    EXPECT_EQ(Cell::value(next->calc.Stack[X]), last);
    s.t.clock->advance(3600000);
    EXPECT_EQ(s.imageTimes.size(), 5);
}

// A save that fails (a full disk, a folder made read-only) says nothing and
// is tried again later, each time later, until it succeeds.
TEST(ContinuousSave, AFailedSaveIsTriedAgainLaterWithoutAWord) {
    SavedMachine s;
    int tries = 0;
    s.writes = [&tries] { return ++tries > 3; };
    press(s.m(), {Key::D4, Key::D2, Key::Enter});
    s.m().tape.append(QStringLiteral("42"), QString());
    const qint64 changed = s.now();
    s.t.clock->advance(ContinuousSave::kDelayMs);
    EXPECT_TRUE(s.images.isEmpty());
    // Tried at 1 s, then 30 s and 60 s later: the memory and the tape.
    s.t.clock->advance(ContinuousSave::kRunSpacingMs);
    EXPECT_TRUE(s.images.isEmpty());
    s.t.clock->advance(2 * ContinuousSave::kRunSpacingMs);
    ASSERT_EQ(s.images.size(), 1);
    EXPECT_EQ(s.imageTimes[0] - changed,
              ContinuousSave::kDelayMs + 3 * ContinuousSave::kRunSpacingMs);
    EXPECT_EQ(s.tapeTimes.size(), 1);
    EXPECT_TRUE(s.t.dialogs->messages.isEmpty());
    s.t.clock->advance(3600000);
    EXPECT_EQ(s.images.size(), 1);
    EXPECT_FALSE(s.save.pending());
}
