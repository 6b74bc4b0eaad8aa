/*
 * Opens the editor on a machine with one annotated program and saves a picture of each page, plus
 * one of the script editor, beside the test executable. Only the picture's size and the success of
 * saving are checked, so the look is left to a human eye.
 */
#include "controls/SingleWindow.h"
#include "editor/EditorTabPanel.h"
#include "editor/WEditors.h"
#include "face/FaceResources.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <QCoreApplication>
#include <QDir>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each page of a newly opened editor, as a picture in the build folder.
TEST(WEditorsPages, ScreenshotsOfTheThreePages) {
    TestMachine t;
    FaceResources resources;
    addCurrentProgram(*t, {"LBL\"AREA\"", withComment("X^2", "square"), "PI", "*",
                           "ROM RB:SR(1)=SR(1)*2", "RTN"});
    QPointer<WEditors> open;
    WEditors* w = SingleWindow::instance(open, *t, t.settings, resources);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const QDir dir(QCoreApplication::applicationDirPath());
    for (int page = 0; page < 3; ++page) {
        // The page number goes first and the tab second, the order a menu command uses, so the
        // page is filled when its tab shows.
        w->setCurrPage(page);
        w->TabPanel1()->setCurrentIndex(page);
        const QImage shot = w->grab().toImage();
        EXPECT_EQ(shot.size(), WEditors::kSize);
        const QString file = dir.filePath(QStringLiteral("editor-page-%1.png").arg(page));
        EXPECT_TRUE(shot.save(file)) << file.toStdString();
    }
    // The Programs page with its script editor.
    w->setCurrPage(0);
    w->TabPanel1()->setCurrentIndex(0);
    // Turned directly, without the script button, which needs the code list's cursor on a ROM
    // line.
    w->PagePanel1()->setCurrentIndex(1);
    const QString file = dir.filePath(QStringLiteral("editor-page-0-script.png"));
    EXPECT_TRUE(w->grab().toImage().save(file)) << file.toStdString();
    delete open.data();
}

}  // namespace
