#include "memview/WMemory.h"
#include "printer/WPrinting.h"
#include "shell/StartedApp.h"
#include "support/ProgramMemory.h"

#include <QAccessible>
#include <QApplication>
#include <QSet>
#include <QTimer>

// The end of a run with a screen reader on: what assistive technology was
// handed goes with the windows it names, before the application object.

namespace {

// Reads node and everything under it as a screen reader walks a window, every
// cell of its tables too, and collects the ids of the interfaces it met.
void read(QAccessibleInterface* node, QSet<QAccessible::Id>& met, int depth = 0) {
    if (!node || !node->isValid() || depth > 32) return;
    met << QAccessible::uniqueId(node);
    node->text(QAccessible::Name);
    node->state();
    if (QAccessibleTableInterface* table = node->tableInterface())
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                read(table->cellAt(row, column), met, depth + 1);
    for (int i = 0; i < node->childCount(); ++i)
        read(node->child(i), met, depth + 1);
}

void read(QWidget* window, QSet<QAccessible::Id>& met) {
    read(QAccessible::queryAccessibleInterface(window), met);
}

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
    QSet<QAccessible::Id> met;
    read(viewer, met);
    // The program tree's rows were among what was read.
    int rows = 0;
    for (QAccessible::Id id : met)
        if (QAccessibleInterface* i = QAccessible::accessibleInterface(id);
            i && i->role() == QAccessible::TreeItem)
            ++rows;
    ASSERT_GT(rows, 3);

    bool printing = false;
    QTimer::singleShot(0, [&] {
        auto* w = dynamic_cast<WPrinting*>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        printing = true;
        read(w, met);
        // As the signal's handler does; the end then ends every event loop.
        app->endUnattended(QStringLiteral("SIGTERM"));
        w->reject();
    });
    choose(MenuId::MFilePrint);
    ASSERT_TRUE(printing);
    ASSERT_EQ(exitCode, 0);

    app.reset();
    int left = 0;
    for (QAccessible::Id id : met)
        if (QAccessible::accessibleInterface(id)) ++left;
    EXPECT_EQ(left, 0) << "of " << met.size();
}
