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
// tape saves, each with its time on the machine's clock, and every try to
// write each file, written or not.
struct SavedMachine {
    TestMachine t;
    QList<QByteArray> images;
    QList<qint64> imageTimes;
    QList<qint64> tapeTimes;
    QList<qint64> memoryTries;
    QList<qint64> tapeTries;
    // Whether the next writes of each file fail.
    bool memoryFails = false;
    bool tapeFails = false;
    ContinuousSave save{*t,
                        ContinuousSave::Files{[this] { return General::PrefImage(*t, t.settings); },
                                              [this](const QByteArray& image) {
                                                  memoryTries << now();
                                                  if (memoryFails) return false;
                                                  images << image;
                                                  imageTimes << now();
                                                  return true;
                                              },
                                              [this] {
                                                  tapeTries << now();
                                                  if (tapeFails) return false;
                                                  tapeTimes << now();
                                                  return true;
                                              },
                                              {},
                                              {}}};

    SavedMachine() { save.start(); }
    Machine& m() { return *t; }
    qint64 now() const { return t.clock->nowMs(); }
    // Keys pressed, and their event over: the change notice delivered.
    void keys(std::initializer_list<int> codes) {
        press(*t, codes);
        t.clock->advance(0);
    }
    // The machine and settings the last image written holds.
    std::unique_ptr<TestMachine> lastSaved() {
        if (images.isEmpty()) return nullptr;
        auto next = std::make_unique<TestMachine>();
        QBuffer file(&images.last());
        file.open(QIODevice::ReadOnly);
        if (General::PrefRead(**next, next->settings, file) != General::PrefReadResult::Whole)
            return nullptr;
        return next;
    }
};

double stackX(const TestMachine& t) {
    return Cell::value(t.machine->calc.Stack[VarsCalculator::X]);
}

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
        ASSERT_TRUE(General::PrefStore(s.m(), s.images[0]));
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

// A disk that fills up: the save of 22 ENTER fails and is tried again,
// without a word, later each time while nothing changes. While it keeps
// failing, changes bring the next try forward, but never to less than 30 s
// after the last; once there is room again, a change is on disk within 30 s,
// and the first save that succeeds brings back the rhythm of a second.
TEST(ContinuousSave, AChangeAfterAFailedSaveIsTriedAgainWithin30Seconds) {
    constexpr qint64 kSpacing = ContinuousSave::kRunSpacingMs;
    SavedMachine s;
    s.keys({Key::D1, Key::D1, Key::Enter});
    s.t.clock->advance(ContinuousSave::kDelayMs);
    ASSERT_EQ(s.images.size(), 1);

    s.memoryFails = true;
    s.memoryTries.clear();
    s.keys({Key::D2, Key::D2, Key::Enter});
    const qint64 t0 = s.now();
    s.t.clock->advance(460000);
    // At rest: 1 s after the change, then 30, 60, 120 and 240 s on.
    EXPECT_EQ(s.memoryTries,
              QList<qint64>({t0 + 1000, t0 + 31000, t0 + 91000, t0 + 211000, t0 + 451000}));
    EXPECT_TRUE(s.t.dialogs->messages.isEmpty());

    // A change every 5 s while the disk stays full: a try each 30 s.
    s.memoryTries.clear();
    for (int i = 0; i < 12; ++i) {
        s.keys({Key::D3, Key::Enter});
        s.t.clock->advance(5000);
    }
    ASSERT_EQ(s.memoryTries.size(), 2);
    EXPECT_EQ(s.memoryTries[0], t0 + 451000 + kSpacing);
    EXPECT_EQ(s.memoryTries[1] - s.memoryTries[0], kSpacing);

    // Room again: the next change goes with the next try, at most 30 s on.
    s.memoryFails = false;
    s.keys({Key::D3, Key::D0, Key::Enter});
    const qint64 changed = s.now();
    s.t.clock->advance(kSpacing);
    ASSERT_EQ(s.images.size(), 2);
    EXPECT_LE(s.imageTimes.last() - changed, kSpacing);
    auto saved = s.lastSaved();
    ASSERT_TRUE(saved);
    EXPECT_EQ(stackX(*saved), 30);

    s.keys({Key::D3, Key::D1, Key::Enter});
    const qint64 again = s.now();
    s.t.clock->advance(ContinuousSave::kDelayMs);
    ASSERT_EQ(s.images.size(), 3);
    EXPECT_EQ(s.imageTimes.last() - again, ContinuousSave::kDelayMs);
    s.t.clock->advance(3600000);
    EXPECT_EQ(s.images.size(), 3);
    EXPECT_FALSE(s.save.pending());
}

// A loop that adds to R01 starts on a full disk, which has room again 40 s
// later, and the calculator is killed 75 s after the start: the run's saves
// that failed were tried again every 30 s, not backed off as at rest, so the
// one at 61 s holds what the run had reached, and the run's rhythm of 30 s
// goes on from there. The same for the tape of a run that prints. A run that
// ends on a disk full again has its end tried within 30 s of the last try.
TEST(ContinuousSave, ARunOnAFullDiskThatClearsIsOnDiskAtTheNextTry) {
    constexpr qint64 kSpacing = ContinuousSave::kRunSpacingMs;
    for (const bool tape : {false, true}) {
        SCOPED_TRACE(tape ? "a run that prints" : "a run that stores");
        SavedMachine s;
        Machine& m = s.m();
        // Trace mode is on since the cold start: with the printer, every
        // line the run executes prints.
        m.setFlag(Flags::Printer, tape);
        addCurrentProgram(m,
                          {QStringLiteral("LBL 01"), QStringLiteral("1"), QStringLiteral("ST+ 01"),
                           QStringLiteral("GTO 01"), QStringLiteral("END")});
        bool& fails = tape ? s.tapeFails : s.memoryFails;
        const QList<qint64>& tries = tape ? s.tapeTries : s.memoryTries;
        const QList<qint64>& written = tape ? s.tapeTimes : s.imageTimes;
        fails = true;
        s.keys({Key::Shift, Key::Rcl, Key::D0, Key::D1});
        s.keys({Key::RunStop});
        ASSERT_TRUE(m.sim.bRun);
        const qint64 started = s.now();
        s.t.clock->advance(40000);
        fails = false;
        s.t.clock->advance(35000);
        ASSERT_TRUE(m.sim.bRun);
        ASSERT_EQ(tries.size(), 3);
        EXPECT_LE(tries[0] - started, ContinuousSave::kDelayMs);
        EXPECT_EQ(tries[1] - tries[0], kSpacing);
        EXPECT_EQ(tries[2] - tries[1], kSpacing);
        ASSERT_EQ(written, QList<qint64>({tries[2]}));
        if (!tape) {
            EXPECT_GT(Cell::value((**s.lastSaved()).calc.MREG[1]), 1000);
        }

        s.t.clock->advance(kSpacing);
        ASSERT_EQ(written.size(), 2);
        EXPECT_EQ(written[1] - written[0], kSpacing);

        // Full again; the run stops 10 s after a failed try.
        fails = true;
        s.t.clock->advance(kSpacing + 10000);
        const qint64 lastTry = tries.last();
        s.keys({Key::RunStop});
        s.t.clock->advance(10);
        ASSERT_FALSE(m.sim.bRun);
        fails = false;
        s.t.clock->advance(kSpacing);
        ASSERT_EQ(written.size(), 3);
        EXPECT_LE(written[2] - lastTry, kSpacing);
        if (!tape) {
            EXPECT_EQ(Cell::value((**s.lastSaved()).calc.MREG[1]), Cell::value(m.calc.MREG[1]));
        }
    }
}

// Rows printed before a run could not be saved (a full disk), and the run
// prints nothing: while it goes on, the tape is tried again every 30 s, as
// the memory is, not backed off as at rest, so it is on disk within 30 s of
// room coming back, however long it had been failing before the run.
TEST(ContinuousSave, ATapeThatFailedBeforeAQuietRunIsTriedAtTheRunsPace) {
    constexpr qint64 kSpacing = ContinuousSave::kRunSpacingMs;
    SavedMachine s;
    Machine& m = s.m();
    addCurrentProgram(m, {QStringLiteral("LBL 01"), QStringLiteral("1"), QStringLiteral("ST+ 01"),
                          QStringLiteral("GTO 01"), QStringLiteral("END")});
    s.tapeFails = true;
    m.tape.append(QStringLiteral("12"), QStringLiteral("***"));
    // At rest the tries back off: 1, 31, 91 and 211 s on.
    s.t.clock->advance(300000);
    ASSERT_EQ(s.tapeTries.size(), 4);
    s.keys({Key::Shift, Key::Rcl, Key::D0, Key::D1});
    s.keys({Key::RunStop});
    ASSERT_TRUE(m.sim.bRun);
    s.t.clock->advance(200000);
    ASSERT_TRUE(m.sim.bRun);
    for (qsizetype i = 5; i < s.tapeTries.size(); ++i)
        EXPECT_EQ(s.tapeTries[i] - s.tapeTries[i - 1], kSpacing);
    EXPECT_LE(s.now() - s.tapeTries.last(), kSpacing);

    s.tapeFails = false;
    const qint64 room = s.now();
    s.t.clock->advance(kSpacing);
    ASSERT_TRUE(m.sim.bRun);
    ASSERT_EQ(s.tapeTimes.size(), 1);
    EXPECT_LE(s.tapeTimes[0] - room, kSpacing);
    // Written, the tape has nothing more to save while the run prints nothing.
    s.t.clock->advance(10 * kSpacing);
    EXPECT_EQ(s.tapeTimes.size(), 1);
}

// One file that cannot be written (a folder with room for the preferences
// but not for a long tape, or the other way round) never holds the other
// back: each change of the one that can be written is on disk a second
// later, however long the other has been failing, while the other is tried
// again at its own pace.
TEST(ContinuousSave, TheMemoryAndTheTapeAreSavedApart) {
    for (const bool tapeFails : {true, false}) {
        SCOPED_TRACE(tapeFails ? "the tape fails" : "the memory fails");
        SavedMachine s;
        s.tapeFails = tapeFails;
        s.memoryFails = !tapeFails;
        const QList<qint64>& written = tapeFails ? s.imageTimes : s.tapeTimes;
        for (int i = 1; i <= 4; ++i) {
            s.m().tape.append(QString::number(i), QStringLiteral("***"));
            s.keys({Key::digit(i), Key::Enter});
            const qint64 changed = s.now();
            s.t.clock->advance(ContinuousSave::kDelayMs);
            ASSERT_EQ(written.size(), i);
            EXPECT_EQ(written.last() - changed, ContinuousSave::kDelayMs);
            s.t.clock->advance(100000);
        }
        const QList<qint64>& failing = tapeFails ? s.tapeTries : s.memoryTries;
        EXPECT_GE(failing.size(), 4);
        for (int i = 1; i < failing.size(); ++i)
            EXPECT_GE(failing[i] - failing[i - 1], ContinuousSave::kRunSpacingMs);
        if (tapeFails) {
            auto saved = s.lastSaved();
            ASSERT_TRUE(saved);
            EXPECT_EQ(stackX(*saved), 4);
        }
    }
}

// The image is taken once for the event that marked a change, however many
// events come before its notice (a start sees hundreds: the window's own),
// and again after each event that marks anew; what it holds is the machine
// as the marking event left it.
TEST(ContinuousSave, EventsBeforeTheNoticeTakeOneImagePerMarkedEvent) {
    int taken = 0;
    TestMachine t;
    ContinuousSave save{*t, ContinuousSave::Files{[&] {
                                                      ++taken;
                                                      return General::PrefImage(*t, t.settings);
                                                  },
                                                  [](const QByteArray&) { return true; },
                                                  [] { return true; },
                                                  {},
                                                  {}}};
    save.start();
    taken = 0;
    press(*t, {Key::D7});
    for (int i = 0; i < 100; ++i)
        save.betweenEvents();
    EXPECT_EQ(taken, 1);
    press(*t, {Key::Enter});
    for (int i = 0; i < 100; ++i)
        save.betweenEvents();
    EXPECT_EQ(taken, 2);
    // Nothing pending after the notice: the events after it take none.
    t.clock->advance(0);
    const int atNotice = taken;
    for (int i = 0; i < 100; ++i)
        save.betweenEvents();
    EXPECT_EQ(taken, atNotice);
}

// 777 ENTER, then a command opens a file chooser that stays open 40 s: the
// machine's timers wait while it is open, the save does not, and a second
// later the file holds 777 ENTER. What the command changed before it opened
// the chooser (R09 here) is not in that file: a command is saved whole, a
// moment after it is over. The same when the keys came at once, the
// chooser opening before ENTER's change notice could come.
TEST(ContinuousSave, AChangeIsOnDiskAMomentLaterWhileADialogStaysOpen) {
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce ? "keys at once" : "keys a moment apart");
        SavedMachine s;
        Machine& m = s.m();
        press(m, {Key::D7, Key::D7, Key::D7, Key::Enter});
        if (atOnce)
            s.save.betweenEvents();
        else
            s.t.clock->advance(0);
        const qint64 changed = s.now();
        std::unique_ptr<TestMachine> whileOpen;
        s.t.dialogs->whileOpen = [&] {
            s.t.clock->advance(40000);
            whileOpen = s.lastSaved();
        };
        m.calc.MREG[9] = Cell::number(5);
        m.changes().mark(Aspect::Registers);
        m.dialogs().openFile(QStringLiteral("Load Memory File"), QString());
        ASSERT_TRUE(whileOpen);
        EXPECT_EQ(s.imageTimes.first() - changed, ContinuousSave::kDelayMs);
        EXPECT_EQ(stackX(*whileOpen), 777);
        EXPECT_EQ(Cell::value((**whileOpen).calc.Stack[VarsCalculator::Y]), 777);
        EXPECT_EQ((**whileOpen).calc.MREG[9], Cell::zero());

        const qint64 closed = s.now();
        s.t.clock->advance(ContinuousSave::kDelayMs);
        ASSERT_EQ(s.images.size(), 2);
        EXPECT_EQ(s.imageTimes.last() - closed, ContinuousSave::kDelayMs);
        EXPECT_EQ(Cell::value((**s.lastSaved()).calc.MREG[9]), 5);
    }
}

// 1 ENTER is saved; 10 s later 700 STO 05 GTO 01 R/S, all within half a
// second, starts a loop that adds to R01: R05 is on disk a second after it
// was stored, although a save came 10 s before, and the run's own saves
// then come every 30 s.
TEST(ContinuousSave, AChangeJustBeforeARunIsOnDiskAMomentLater) {
    SavedMachine s;
    Machine& m = s.m();
    addCurrentProgram(m, {QStringLiteral("LBL 01"), QStringLiteral("1"), QStringLiteral("ST+ 01"),
                          QStringLiteral("GTO 01"), QStringLiteral("END")});
    s.keys({Key::D1, Key::Enter});
    s.t.clock->advance(ContinuousSave::kDelayMs + 10000);
    ASSERT_EQ(s.images.size(), 1);

    s.keys({Key::D7, Key::D0, Key::D0, Key::Sto, Key::D0, Key::D5});
    const qint64 stored = s.now();
    s.t.clock->advance(200);
    s.keys({Key::Shift, Key::Rcl, Key::D0, Key::D1});
    s.t.clock->advance(200);
    s.keys({Key::RunStop});
    ASSERT_TRUE(m.sim.bRun);
    s.t.clock->advance(10000);
    ASSERT_TRUE(m.sim.bRun);
    ASSERT_EQ(s.images.size(), 2);
    EXPECT_EQ(s.imageTimes[1] - stored, ContinuousSave::kDelayMs);
    EXPECT_EQ(Cell::value((**s.lastSaved()).calc.MREG[5]), 700);

    s.t.clock->advance(65000);
    ASSERT_EQ(s.images.size(), 4);
    EXPECT_EQ(s.imageTimes[2] - s.imageTimes[1], ContinuousSave::kRunSpacingMs);
    EXPECT_EQ(s.imageTimes[3] - s.imageTimes[2], ContinuousSave::kRunSpacingMs);
    EXPECT_GT(Cell::value((**s.lastSaved()).calc.MREG[1]), 100);
}

// A window dragged across the screen moves many times a second: its place
// is saved once, a moment after it stands still. A setting changed outside
// the machine's notice is saved a moment after it changed.
TEST(ContinuousSave, AWindowMovedIsSavedOnceAMomentAfterItStandsStill) {
    SavedMachine s;
    for (int i = 0; i < 40; ++i) {
        s.t.settings.WCoord[0] = 100 + i;
        s.save.placesChanged();
        s.t.clock->advance(50);
    }
    EXPECT_TRUE(s.images.isEmpty());
    s.t.clock->advance(ContinuousSave::kDelayMs);
    ASSERT_EQ(s.images.size(), 1);
    EXPECT_EQ(s.lastSaved()->settings.WCoord[0], 139);

    s.t.settings.bMemView = true;
    s.save.settingsChanged();
    const qint64 changed = s.now();
    s.t.clock->advance(ContinuousSave::kDelayMs);
    ASSERT_EQ(s.images.size(), 2);
    EXPECT_EQ(s.imageTimes.last() - changed, ContinuousSave::kDelayMs);
    EXPECT_TRUE(s.lastSaved()->settings.bMemView);
    s.t.clock->advance(3600000);
    EXPECT_EQ(s.images.size(), 2);
    EXPECT_FALSE(s.save.pending());
}
