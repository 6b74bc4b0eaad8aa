#include "memview/WMemory.h"
#include "printer/WPrinting.h"
#include "shell/StartedApp.h"
#include "support/AccessibleWalk.h"
#include "support/ProgramMemory.h"

#include <QApplication>
#include <QTimer>

// The end of a run with a screen reader on: what assistive technology was
// handed goes with the windows it names, before the application object.

namespace {

struct AccessibleEndTest : StartedApp {};

}  // namespace

// The memory viewer's lists and program tree and the Print Setup window's
// controls have been read, every cell, when a SIGTERM comes with Print Setup
// open: the application ends at once and goes, and nothing the reader was
// handed is left in Qt's cache, to be deleted with the application object
// after the lists, the tree and the models it names.
TEST_F(AccessibleEndTest, NoInterfaceReadThroughTheTreeOutlivesTheEnd) {
    for (int p = 0; p < 3; ++p) {
        QStringList lines{QStringLiteral("LBL\"P%1\"").arg(p)};
        for (int i = 0; i < 8; ++i)
            lines << QString::number(i) << QStringLiteral("STO %1").arg(i, 2, 10, QChar(u'0'));
        addCurrentProgram(m(), lines, 3);
    }
    choose(MenuId::MViewRegisters);
    WMemory* viewer = app->openViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->ShowFields();
    AccessibleWalk reader;
    reader.read(viewer);
    ASSERT_GT(reader.met(QAccessible::TreeItem), 3);

    bool printing = false;
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<WPrinting*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        printing = true;
        reader.read(w);
        // As the signal's handler does; the end then ends every event loop.
        app->endUnattended(QStringLiteral("SIGTERM"));
        w->reject();
    });
    choose(MenuId::MFilePrint);
    ASSERT_TRUE(printing);
    ASSERT_EQ(exitCode, 0);

    app.reset();
    EXPECT_EQ(reader.left(), 0) << "of " << reader.size();
}
