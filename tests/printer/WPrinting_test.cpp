#include "printer/WPrinting.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "face/FaceResources.h"
#include "support/AccessibleEvents.h"
#include "support/PdfText.h"
#include "support/TestMachine.h"
#include "support/TreeAction.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct WPrintingTest : ::testing::Test {
    TestMachine t;
    FaceResources resources;
    std::unique_ptr<WPrinting> w;

    void open(PrintingMode mode) {
        w = std::make_unique<WPrinting>(*t, t.settings, resources, mode);
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void SetUp() override { open(PrintingMode::Print); }

    // Types a range field's text and moves the focus on to another control.
    void enter(QLineEdit* field, const QString& text, QWidget* next) {
        field->setFocus();
        field->setText(text);
        next->setFocus();
        QCoreApplication::processEvents();
    }
    static bool red(const QLineEdit* field) {
        return field->palette().color(QPalette::Text) == QColor(255, 0, 0);
    }
};

TEST_F(WPrintingTest, OpensFreshInItsMode) {
    EXPECT_EQ(w->windowTitle(), "Print Setup");
    EXPECT_EQ(w->buDoIt()->text(), "Print");
    EXPECT_TRUE(w->buPageSetUp()->isVisible());
    EXPECT_TRUE(w->buDoIt()->isDefault());
    EXPECT_EQ(w->size(), QSize(390, 290));
    for (QCheckBox* ticked : {w->cbMain(), w->cbA(), w->cbStack(0), w->cbStack(1), w->cbStack(2),
                              w->cbStack(3), w->cbStack(4)})
        EXPECT_TRUE(ticked->isChecked() && ticked->isEnabled()) << ticked->text().toStdString();
    for (QCheckBox* unticked :
         {w->cbMemory(), w->cbFlag(), w->cbProgram(), w->cbUser(), w->cbPaper()})
        EXPECT_FALSE(unticked->isChecked()) << unticked->text().toStdString();
    EXPECT_EQ(w->cbMemory()->text(), "Print Memory Registers");
    EXPECT_EQ(w->cbFlag()->text(), "Print Flags Status");
    EXPECT_FALSE(w->grMemory()->isEnabled());
    EXPECT_FALSE(w->grFlag()->isEnabled());
    EXPECT_TRUE(w->rbMemory(0)->isChecked());
    EXPECT_TRUE(w->rbFlag(0)->isChecked());
    EXPECT_EQ(w->efMemFrom()->text(), "0");
    EXPECT_EQ(w->efMemTo()->text(), "255");
    EXPECT_EQ(w->efFlagFrom()->text(), "0");
    EXPECT_EQ(w->efFlagTo()->text(), "29");
    // Window coordinates, whatever the parent.
    EXPECT_EQ(QRect(w->efMemTo()->mapTo(w.get(), QPoint()), w->efMemTo()->size()),
              QRect(315, 70, 40, 20));

    // After SIZE 100 a new window ends the register range at 99.
    t->calc.MREG = QStringList(100, Cell::zero());
    open(PrintingMode::Export);
    EXPECT_EQ(w->efMemTo()->text(), "99");
    EXPECT_EQ(w->windowTitle(), "Export to Text File");
    EXPECT_EQ(w->buDoIt()->text(), "Export");
    EXPECT_FALSE(w->buPageSetUp()->isVisible());
}

TEST_F(WPrintingTest, EveryControlIsNamedForAssistiveTechnology) {
    QList<QWidget*> controls;
    for (QWidget* c : w->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) ||
            qobject_cast<QGroupBox*>(c))
            controls.append(c);
    EXPECT_EQ(controls.size(), 26);  // 3 boxes, 12 ticks, 4 choices, 4 fields, 3 buttons
    for (QWidget* c : controls) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << c->objectName().toStdString();
    }
}

TEST_F(WPrintingTest, GroupsAndRangesAreEnabledByTheirBoxes) {
    QTest::mouseClick(w->cbMemory(), Qt::LeftButton);
    EXPECT_TRUE(w->rbMemory(1)->isEnabled());
    EXPECT_FALSE(w->efMemFrom()->isEnabled());
    EXPECT_FALSE(w->stMemory()->isEnabled());
    QTest::mouseClick(w->rbMemory(1), Qt::LeftButton);
    EXPECT_TRUE(w->efMemFrom()->isEnabled() && w->efMemTo()->isEnabled());
    EXPECT_TRUE(w->stMemory()->isEnabled());
    QTest::mouseClick(w->rbMemory(0), Qt::LeftButton);
    EXPECT_FALSE(w->efMemFrom()->isEnabled() || w->efMemTo()->isEnabled());

    // Unticking the flag box greys the chosen range; ticking shows it again.
    QTest::mouseClick(w->cbFlag(), Qt::LeftButton);
    QTest::mouseClick(w->rbFlag(1), Qt::LeftButton);
    EXPECT_TRUE(w->efFlagTo()->isEnabled());
    QTest::mouseClick(w->cbFlag(), Qt::LeftButton);
    EXPECT_FALSE(w->efFlagTo()->isEnabled() || w->stFlag()->isEnabled());
    QTest::mouseClick(w->cbFlag(), Qt::LeftButton);
    EXPECT_TRUE(w->efFlagTo()->isEnabled() && w->stFlag()->isEnabled());

    // The main box greys the stack group, its ticks kept.
    QTest::mouseClick(w->cbMain(), Qt::LeftButton);
    EXPECT_FALSE(w->cbStack(1)->isEnabled());
    EXPECT_TRUE(w->cbStack(1)->isChecked());
    EXPECT_FALSE(w->choices().main);
}

// A screen reader ticks the boxes and chooses the ranges by the tree's
// action, which toggles them without a click: the range fields and their
// "To" follow all the same, in both groups.
TEST_F(WPrintingTest, TheTreesActionOnARangeChoiceEnablesItsFieldsAsAClickDoes) {
    const struct {
        const char* name;
        QCheckBox* box;
        QRadioButton* all;
        QRadioButton* from;
        QList<QWidget*> range;
    } groups[] = {
        {"registers",
         w->cbMemory(),
         w->rbMemory(0),
         w->rbMemory(1),
         {w->efMemFrom(), w->efMemTo(), w->stMemory()}},
        {"flags",
         w->cbFlag(),
         w->rbFlag(0),
         w->rbFlag(1),
         {w->efFlagFrom(), w->efFlagTo(), w->stFlag()}},
    };
    const auto rangeEnabled = [](const QList<QWidget*>& range) {
        int enabled = 0;
        for (QWidget* c : range)
            enabled += c->isEnabled();
        return enabled;
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.name);
        doFirstAction(g.box);
        ASSERT_TRUE(g.box->isChecked());
        EXPECT_TRUE(g.from->isEnabled());
        EXPECT_EQ(rangeEnabled(g.range), 0);
        doFirstAction(g.from);
        ASSERT_TRUE(g.from->isChecked());
        EXPECT_FALSE(g.all->isChecked());
        EXPECT_EQ(rangeEnabled(g.range), 3);
        doFirstAction(g.all);
        ASSERT_TRUE(g.all->isChecked());
        EXPECT_EQ(rangeEnabled(g.range), 0);
    }
}

TEST_F(WPrintingTest, RangeFieldsAreCheckedAsTheyAreLeft) {
    QTest::mouseClick(w->cbMemory(), Qt::LeftButton);
    QTest::mouseClick(w->rbMemory(1), Qt::LeftButton);
    QTest::mouseClick(w->cbFlag(), Qt::LeftButton);
    QTest::mouseClick(w->rbFlag(1), Qt::LeftButton);
    struct Case {
        QLineEdit* field;
        const char* text;
        QLineEdit* other;
        const char* otherText;
        bool refused;
    };
    const Case cases[] = {
        {w->efMemFrom(), "5", w->efMemTo(), "3", true},
        {w->efMemFrom(), "3", w->efMemTo(), "3", false},
        {w->efMemTo(), "256", w->efMemFrom(), "0", true},
        {w->efMemFrom(), "256", w->efMemTo(), "255", true},
        {w->efMemFrom(), "255", w->efMemTo(), "255", false},
        {w->efMemTo(), "255", w->efMemFrom(), "255", false},
        {w->efFlagFrom(), "30", w->efFlagTo(), "29", true},
        {w->efFlagTo(), "30", w->efFlagFrom(), "0", true},
        {w->efFlagTo(), "29", w->efFlagFrom(), "0", false},
        {w->efFlagFrom(), "", w->efFlagTo(), "29", false},  // empty reads 0
        {w->efFlagTo(), "", w->efFlagFrom(), "1", true},
    };
    for (const Case& c : cases) {
        c.other->setText(QString::fromLatin1(c.otherText));
        // The field refused last is left first, under its new neighbour.
        w->cbPaper()->setFocus();
        QCoreApplication::processEvents();
        const int beeps = t.beep->count;
        const bool otherRed = red(c.other);
        enter(c.field, QString::fromLatin1(c.text), w->cbPaper());
        const std::string what = c.field->objectName().toStdString() + " " + c.text;
        EXPECT_EQ(t.beep->count - beeps, c.refused ? 1 : 0) << what;
        EXPECT_EQ(red(c.field), c.refused) << what;
        EXPECT_EQ(red(c.other), otherRed) << what;  // only the field left
        if (c.refused) {
            EXPECT_EQ(QApplication::focusWidget(), c.field) << what;
            EXPECT_EQ(c.field->selectedText(), c.field->text()) << what;
        }
    }
}

// A screen reader edits a range field through its editable text, which the
// line edit would take whole: each text passes the three-digit mask as typed
// keys do. One the mask refuses, a fourth digit too, leaves the field, and
// the range the export reads, as they were, and the reader is told so last:
// what it is told is what the field keeps.
TEST_F(WPrintingTest, ARangeFieldsMaskHoldsForTheTree) {
    QTest::mouseClick(w->cbMemory(), Qt::LeftButton);
    QTest::mouseClick(w->rbMemory(1), Qt::LeftButton);
    QLineEdit* from = w->efMemFrom();
    QAccessibleEditableTextInterface* tree =
        QAccessible::queryAccessibleInterface(from)->editableTextInterface();
    ASSERT_NE(tree, nullptr);
    const struct {
        const char* name;
        std::function<void()> edit;
        const char* shown;
    } cases[] = {
        {"x9 for 7", [&] { tree->replaceText(0, 1, QStringLiteral("x9")); }, "7"},
        {"a letter before 7", [&] { tree->insertText(0, QStringLiteral("x")); }, "7"},
        {"a sign before 7", [&] { tree->insertText(0, QStringLiteral("-")); }, "7"},
        {"a point after 7", [&] { tree->insertText(1, QStringLiteral(".5")); }, "7"},
        {"12 for 7", [&] { tree->replaceText(0, 1, QStringLiteral("12")); }, "12"},
        {"7 deleted", [&] { tree->deleteText(0, 1); }, ""},
        {"digits past the third", [&] { tree->insertText(1, QStringLiteral("345")); }, "7"},
        {"1234 for 7", [&] { tree->replaceText(0, 1, QStringLiteral("1234")); }, "7"},
        {"123 for 7", [&] { tree->replaceText(0, 1, QStringLiteral("123")); }, "123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        from->setText(QStringLiteral("7"));
        AccessibleEvents heard;
        c.edit();
        QCoreApplication::processEvents();
        EXPECT_EQ(from->text(), c.shown);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(from)->text(QAccessible::Value), c.shown);
        EXPECT_EQ(w->choices().registerFrom, QString::fromLatin1(c.shown).toInt());
        EXPECT_EQ(heard.textTold(from, "7"), c.shown);
    }
}

TEST_F(WPrintingTest, TwoRefusedFieldsNeverBounceTheFocus) {
    QTest::mouseClick(w->cbMemory(), Qt::LeftButton);
    QTest::mouseClick(w->rbMemory(1), Qt::LeftButton);
    w->efMemTo()->setText("3");
    enter(w->efMemFrom(), "9", w->efMemTo());  // From refused; To now refused too
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->efMemFrom());
    EXPECT_EQ(t.beep->count, 1);
    EXPECT_FALSE(red(w->efMemTo()));
}

// A click that takes the focus from a refused field acts all the same: the
// field beeps and turns red, the button's action runs (the ranges are bounded
// by the export and the report), and the field takes the focus back after
// it when the window stays.
TEST_F(WPrintingTest, AClickLeavingARefusedFieldStillActs) {
    // A fresh window with From 5 typed over To 3, From still holding the focus.
    const auto refused = [&](PrintingMode mode) {
        open(mode);
        QTest::mouseClick(w->cbMemory(), Qt::LeftButton);
        QTest::mouseClick(w->rbMemory(1), Qt::LeftButton);
        w->efMemTo()->setText("3");
        w->efMemFrom()->setFocus();
        w->efMemFrom()->setText("5");
    };
    const auto click = [&](QPushButton* button) {
        const int beeps = t.beep->count;
        QTest::mousePress(button, Qt::LeftButton);
        QCoreApplication::processEvents();  // while the button is held
        QTest::mouseRelease(button, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(t.beep->count, beeps + 1);
        EXPECT_TRUE(red(w->efMemFrom()));
    };

    QTemporaryDir dir;
    t.dialogs->files = {dir.filePath("state.txt")};
    refused(PrintingMode::Export);
    click(w->buDoIt());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    QFile file(dir.filePath("state.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("Reg("));  // From 5 to 3: no register

    // The save cancelled: the window stays, and the field has the focus again.
    refused(PrintingMode::Export);
    click(w->buDoIt());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(t.dialogs->extensions.size(), 2);
    EXPECT_EQ(QApplication::focusWidget(), w->efMemFrom());
    EXPECT_EQ(w->efMemFrom()->selectedText(), "5");

    refused(PrintingMode::Print);
    int dialogs = 0;
    w->printer().pageSetupDialog = w->printer().printDialog = [&](QPrinter&) {
        ++dialogs;
        return false;
    };
    click(w->buDoIt());
    EXPECT_EQ(dialogs, 2);  // page setup, print (cancelled)
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->efMemFrom());

    refused(PrintingMode::Print);
    click(w->buCancel());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
}

// Escape is no Cancel here: the window stays open with its choices, in
// either mode and wherever the keyboard is.
TEST_F(WPrintingTest, EscapeLeavesTheWindowOpenAndReturnRunsTheActionButton) {
    for (PrintingMode mode : {PrintingMode::Print, PrintingMode::Export}) {
        open(mode);
        QTest::mouseClick(w->cbUser(), Qt::LeftButton);
        for (QWidget* at : {static_cast<QWidget*>(w.get()), static_cast<QWidget*>(w->cbUser()),
                            static_cast<QWidget*>(w->buCancel())})
            QTest::keyClick(at, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->cbUser()->isChecked());
    }

    open(PrintingMode::Export);

    QTemporaryDir dir;
    t.dialogs->files = {dir.filePath("state.txt")};
    QTest::keyClick(w->cbPaper(), Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    QFile file(dir.filePath("state.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Alpha Register =\t\"\""));

    // A cancelled save leaves the window open with its choices.
    open(PrintingMode::Export);
    QTest::mouseClick(w->cbUser(), Qt::LeftButton);
    QTest::mouseClick(w->buDoIt(), Qt::LeftButton);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->cbUser()->isChecked());
    QTest::mouseClick(w->buCancel(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WPrintingTest, NothingSelectedPrintsNothing) {
    int dialogs = 0;
    w->printer().pageSetupDialog = w->printer().printDialog = [&](QPrinter&) {
        ++dialogs;
        return false;
    };
    QTest::mouseClick(w->cbMain(), Qt::LeftButton);
    QTest::mouseClick(w->buDoIt(), Qt::LeftButton);
    EXPECT_EQ(t.beep->count, 1);
    EXPECT_EQ(t.dialogs->messages, QStringList{"Select Something to Print"});
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(w->isVisible());

    // A cancelled print dialog leaves the window open too.
    QTest::mouseClick(w->cbFlag(), Qt::LeftButton);
    QTest::mouseClick(w->buDoIt(), Qt::LeftButton);
    EXPECT_EQ(dialogs, 2);  // page setup, print
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(t.settings.PrinterSettings.isEmpty());
}

// The report goes to a PDF file in the build folder, for a look.
TEST_F(WPrintingTest, PrintsTheReportToAPdf) {
    const QString output =
        QDir(QCoreApplication::applicationDirPath()).filePath("state-report.pdf");
    int setups = 0;
    w->printer().pageSetupDialog = [&](QPrinter&) { return ++setups, true; };
    w->printer().printDialog = [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output);
        return true;
    };
    // Page SetUp keeps the setup, so the print asks for it no more.
    QTest::mouseClick(w->buPageSetUp(), Qt::LeftButton);
    EXPECT_EQ(setups, 1);
    EXPECT_FALSE(t.settings.PrinterSettings.isEmpty());

    t->calc.MREG[200] = Cell::text("HELLO");
    QTest::mouseClick(w->cbMemory(), Qt::LeftButton);
    QTest::mouseClick(w->cbFlag(), Qt::LeftButton);
    QTest::mouseClick(w->buDoIt(), Qt::LeftButton);
    EXPECT_EQ(setups, 1);
    EXPECT_FALSE(w->isVisible());
    const QString text = pdfText(output);
    for (const char* expected :
         {"Stack Registers :", "X = 0.0000", "Memory Registers :", "Reg(200) = \"HELLO\"",
          "Flag State :", "Flg(29) =", "Flg(00) = NO"})
        EXPECT_TRUE(holds(text, expected)) << expected << "\n" << text.toStdString();
    EXPECT_GT(pdfPages(output), 1);
}

}  // namespace
