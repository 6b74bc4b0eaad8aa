#include "core/Flags.h"
#include "face/model/FaceAtlas.h"
#include "functions/control/PrinterFunctions.h"
#include "printer/cTape.h"
#include "shell/StartedApp.h"
#include "support/FullDisk.h"
#include "support/KeyPress.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTest>

#include <sys/stat.h>

#include <cstdio>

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
