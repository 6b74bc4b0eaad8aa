#include "controls/ExpandLB.h"
#include "core/Flags.h"
#include "face/model/FaceAtlas.h"
#include "functions/control/PrinterFunctions.h"
#include "printer/cTape.h"
#include "shell/StartedApp.h"
#include "support/AccessibleEvents.h"
#include "support/FullDisk.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTest>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using PaperTapeTest = StartedApp;

// NORM and MAN set and clear trace mode; the tape's trace button shows it.
TEST_F(PaperTapeTest, NormAndManRelightTheTraceButton) {
    m().setFlag(Flags::Printer, true);
    app->hosts().refit();
    cTape* tape = face()->cPaperTape();
    ASSERT_TRUE(tape->isVisibleTo(face()));
    const auto lit = [&] {
        return tape->buTape(0)->picture() == resources.KTop().copy(FaceAtlas::tapeButton(0, true));
    };
    // The button follows at the change notice, once the event is done.
    BuildFns::PNORM(m(), true);
    EXPECT_TRUE(m().flag(Flags::PrinterEnable));
    f.clock->advance(0);
    EXPECT_TRUE(lit());
    BuildFns::PMAN(m(), true);
    EXPECT_FALSE(m().flag(Flags::PrinterEnable));
    f.clock->advance(0);
    EXPECT_FALSE(lit());
}

// A traced run with the tape shown, heard by a reader that listens to every
// event and reads each one's source, which takes it 10 ms (on a desktop such
// a reader heard 700 events in 7.1 s). The rows the run prints are told once
// it has stopped, as a page, after the stop itself: the reader keeps up with
// the run, and hears R/S's stop, the display and the keys' state at once.
TEST_F(PaperTapeTest, ATracedRunKeepsAReaderInStep) {
    m().setFlag(Flags::Printer, true);
    m().setFlag(Flags::PrinterEnable, true);
    app->hosts().refit();
    cTape* tape = face()->cPaperTape();
    ASSERT_TRUE(tape->isVisibleTo(face()));
    addCurrentProgram(m(), {"LBL 01", "1", "ST+ 01", "GTO 01"}, 0);
    AccessibleEvents heard;
    // The events a reader hears, with when each came on the manual clock.
    // Qt's bridge to the desktop's readers tells them nothing of a table's
    // model changing, which only Qt's own objects hear.
    std::vector<AccessibleEvents::Event> told;
    std::vector<qint64> came;
    size_t taken = 0;
    const auto take = [&] {
        const auto& all = heard.all();
        for (size_t i = taken; i < all.size(); ++i) {
            if (all[i].type == QAccessible::TableModelChanged) continue;
            told.push_back(all[i]);
            came.push_back(f.clock->nowMs());
        }
        taken = all.size();
    };
    const auto wait = [&](qint64 ms) {
        for (qint64 t = 0; t < ms; t += 10) {
            f.clock->advance(10);
            take();
        }
    };
    constexpr qint64 kRunMs = 10000;
    constexpr qint64 kReadMs = 10;
    const int rowsBefore = m().tape.rowCount();
    press(m(), {Key::RunStop});
    take();
    const size_t started = told.size();
    wait(kRunMs);
    ASSERT_TRUE(m().sim.bRun);
    const int printed = m().tape.rowCount() - rowsBefore;
    ASSERT_GT(printed, 500);
    const double perSecond = double(told.size() - started) * 1000 / kRunMs;
    std::printf("a traced run printing %d rows a second: %.0f events a second\n",
                int(printed * 1000 / kRunMs), perSecond);
    // While the run goes on the tape tells nothing: the rows' cells wait for
    // its end, and the scroll bar stands still as the list follows them.
    EXPECT_LT(perSecond, 1.0);

    const size_t stop = told.size();
    const qint64 pressed = f.clock->nowMs();
    press(m(), {Key::RunStop});
    take();
    wait(100);
    ASSERT_FALSE(m().sim.bRun);

    // The reader takes each event in turn.
    std::vector<qint64> read(came.size());
    qint64 free = 0;
    for (size_t i = 0; i < came.size(); ++i)
        read[i] = free = std::max(came[i], free) + kReadMs;
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(tape->lbTape());
    const auto cellOfTape = [&](const AccessibleEvents::Event& e) {
        return !e.object && e.parent == list && e.type == QAccessible::ObjectCreated;
    };
    // The first event of the stop is heard at once, and the display with it;
    // then the keys' state, all before any row of the tape.
    size_t display = told.size();
    size_t firstRow = told.size();
    int cells = 0;
    for (size_t i = stop; i < told.size(); ++i) {
        if (told[i].object == face() && told[i].type == QAccessible::NameChanged)
            display = std::min(display, i);
        if (cellOfTape(told[i])) {
            firstRow = std::min(firstRow, i);
            ++cells;
        }
    }
    ASSERT_LT(display, told.size());
    EXPECT_LE(read[stop] - pressed, 500);
    EXPECT_LE(read[display] - pressed, 500);
    for (size_t i = firstRow; i < told.size(); ++i)
        EXPECT_TRUE(cellOfTape(told[i])) << "event " << i - stop << " after R/S";
    std::printf(
        "R/S heard after %lld ms, the display after %lld ms, the tape's page of %d "
        "cells after %lld ms\n",
        read[stop] - pressed, read[display] - pressed, cells,
        read[std::min(firstRow, told.size() - 1)] - pressed);
    // The rows as a page: the cells the tape shows.
    EXPECT_GT(cells, 0);
    EXPECT_LE(cells, 2 * tape->lbTape()->visibleRows());
}

// A View command while the calculator is off lays the face out without the
// panel; switched on, the calculator has its panel back, as Show Paper Tape
// (still checked) says.
TEST_F(PaperTapeTest, APanelLeftOutWhileOffComesBackAtPowerOn) {
    m().setFlag(Flags::Printer, true);
    m().sim.bOnMode = false;  // POWER switches off, and the application stays
    app->hosts().refit();
    press(m(), {Key::On});
    f.clock->advance(0);
    ASSERT_TRUE(m().sim.bOFF);
    choose(MenuId::MViewDecrease);
    EXPECT_FALSE(face()->layout().panel);

    press(m(), {Key::On});
    f.clock->advance(0);
    ASSERT_FALSE(m().sim.bOFF);
    EXPECT_TRUE(face()->layout().panel);
    EXPECT_TRUE(face()->cPaperTape()->isVisibleTo(face()));
    EXPECT_EQ(face()->width(), face()->layout().FW + face()->layout().P);
    EXPECT_GE(host()->width(), face()->width());
}

// The tape's SAVE button, into a folder that takes no file, onto a named pipe
// (the chooser's "replace?" answered yes), and onto a full disk: each says
// that the tape was not saved, and why, and what stood there stays.
TEST_F(PaperTapeTest, ASaveThatFailsIsSaid) {
    m().setFlag(Flags::Printer, true);
    app->hosts().refit();
    for (int i = 0; i < 400; ++i)
        m().tape.append(QStringLiteral("STO %1").arg(i), QStringLiteral("X=+1.000000000E+00"));
    QTemporaryDir dir;
    const QString readOnly = dir.filePath("read-only");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ReadOnlyFolder locked(readOnly);
    const QString pipe = dir.filePath("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    FullDisk disk(FullDisk::Kind::SizeLimit, 1024);
    const struct {
        const char* name;
        QString path;
        QString why;
        bool ready;
    } cases[] = {
        {"a read-only folder", readOnly + "/tape.txt",
         "\ncannot be written: its folder does not take new files.", locked.ready()},
        {"a named pipe", pipe, "\nis a named pipe, not a file.", true},
        {"a full disk", disk.path() + "/tape.txt",
         "\ncould not be written whole: the disk may be full.", disk.ready() && disk.fill()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.ready) {
            std::printf("%s cannot be set up here: not tried\n", c.name);
            continue;
        }
        f.dialogs->messages.clear();
        f.dialogs->files = {c.path};
        QTest::mouseClick(face()->cPaperTape()->buTape(1), Qt::LeftButton);
        EXPECT_EQ(f.dialogs->messages,
                  QStringList{"Paper Tape could not be Saved\n\n" + c.path + c.why});
    }
    EXPECT_EQ(TestFiles::typeOf(pipe), mode_t(S_IFIFO));
    EXPECT_FALSE(QFileInfo::exists(readOnly + "/tape.txt"));
    EXPECT_FALSE(QFileInfo::exists(disk.path() + "/tape.txt"));
}

}  // namespace
