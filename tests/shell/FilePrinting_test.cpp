#include "core/Cell.h"
#include "core/MemFile.h"
#include "engine/Display.h"
#include "printer/PrintoutPrinter.h"
#include "printer/WPrinting.h"
#include "printer/model/TextImport.h"
#include "shell/StartedApp.h"
#include "support/KeyPress.h"
#include "support/PdfText.h"
#include "support/TestMachine.h"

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

// 7249 EEX 99 left open in SCI 9, then a File command that writes the
// calculator out: the entry ends through the range test before anything is
// written, as ENTER would end it. With flag 24 clear the number is refused:
// the file holds X 0, OUT OF RANGE shows and the stack lift is off; with it
// set, X is the largest magnitude in the file and on screen.
TEST_F(FilePrintingTest, AnEntryOpenIsWrittenAsEnterWouldEndIt) {
    QTemporaryDir dir;
    // The X the written file gives back.
    using Reader = std::function<double(const QString& path)>;
    const Reader memoryFile = [](const QString& path) {
        TestMachine t;
        EXPECT_TRUE(General::LoadMemFile(*t, path));
        return Cell::value(t->calc.Stack[VarsCalculator::X]);
    };
    const Reader export_ = [](const QString& path) {
        TestMachine t;
        EXPECT_TRUE(TextImport::importFile(*t, path));
        return Cell::value(t->calc.Stack[VarsCalculator::X]);
    };
    const Reader report = [](const QString& path) {
        const QString text = pdfText(path);
        if (holds(text, "X = 0.0000000E+00 Last X")) return 0.0;
        if (holds(text, "X = 9.9999999E+99 Last X")) return 9.999999999e99;
        ADD_FAILURE() << text.toStdString();
        return -1.0;
    };
    const struct {
        const char* name;
        MenuId item;
        const char* file;
        Reader read;
    } cases[] = {
        {"Save Memory File > Memory Registers", MenuId::MFileSaveMem, "regs.mzt", memoryFile},
        {"Save Memory File > All", MenuId::MFileSaveAll, "all.mzt", memoryFile},
        {"Export", MenuId::MFileExport, "state.txt", export_},
        {"Print", MenuId::MFilePrint, "report.pdf", report},
    };
    for (const bool flag24 : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (flag24 ? ", flag 24 set" : ", flag 24 clear"));
            f = FakeServices();
            start(f);
            const QString path = dir.filePath(c.file);
            QFile::remove(path);
            f.dialogs->files = {path};
            m().setFlag(Flags::RangeIgnore, flag24);
            press(m(), {Key::Shift, Key::D2, Key::D9});  // SCI 9
            press(m(), {Key::D7, Key::D2, Key::D4, Key::D9, Key::Eex, Key::D9, Key::D9});
            ASSERT_TRUE(m().sim.bNedit);
            QTimer::singleShot(0, [&] {
                auto* w = dynamic_cast<WPrinting*>(QApplication::activeModalWidget());
                if (!w) return;  // a memory file: no window
                w->printer().pageSetupDialog = [](QPrinter&) { return true; };
                w->printer().printDialog = [&](QPrinter& printer) {
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(path);
                    return true;
                };
                w->buDoIt()->click();
            });
            choose(c.item);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            ASSERT_TRUE(QFile::exists(path));
            const double expected = flag24 ? 9.999999999e99 : 0;
            EXPECT_EQ(c.read(path), expected);
            EXPECT_FALSE(m().sim.bNedit);
            EXPECT_EQ(Cell::value(m().calc.Stack[VarsCalculator::X]), expected);
            if (flag24) {
                EXPECT_EQ(Calculator::DisplayText(m()), QStringLiteral(" 9.9999999 99"));
            } else {
                EXPECT_EQ(Calculator::DisplayText(m()), QStringLiteral("OUT OF RANGE"));
                EXPECT_FALSE(m().calc.bLift);
            }
        }
    }
}

}  // namespace
