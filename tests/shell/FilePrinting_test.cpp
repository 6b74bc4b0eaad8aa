#include "printer/WPrinting.h"
#include "shell/StartedApp.h"

#include <QPushButton>
#include <QTimer>

namespace {

using FilePrintingTest = StartedApp;

// File > Print and File > Export show the print and export window modally
// over the calculator, in their mode, the calculator's timers held, and
// come back when it closes.
TEST_F(FilePrintingTest, PrintAndExportShowTheWindowModally) {
    const struct {
        MenuId item;
        const char* title;
        const char* action;
        bool pageSetup;
    } cases[] = {{MenuId::MFilePrint, "Print Setup", "Print", true},
                 {MenuId::MFileExport, "Export to Text File", "Export", false}};
    for (const auto& c : cases) {
        QString title, action;
        bool pageSetup = false;
        bool modal = false;
        QTimer::singleShot(0, [&] {
            auto* w = dynamic_cast<WPrinting*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            modal = w->isModal() && m().timers().held();
            title = w->windowTitle();
            action = w->buDoIt()->text();
            pageSetup = w->buPageSetUp()->isVisible();
            w->buCancel()->click();
        });
        choose(c.item);
        EXPECT_TRUE(modal) << c.item;
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(action, c.action);
        EXPECT_EQ(pageSetup, c.pageSetup) << c.item;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

}  // namespace
