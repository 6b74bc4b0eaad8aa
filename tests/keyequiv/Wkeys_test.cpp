#include "keyequiv/Wkeys.h"
#include "controls/ElidedField.h"
#include "controls/FocusRing.h"
#include "controls/SingleWindow.h"
#include "core/KeyEquivalences.h"
#include "core/KeyTable.h"
#include "face/FaceResources.h"
#include "keyequiv/KeyCapture.h"
#include "keyequiv/WkeysKey.h"
#include "support/AccessibleEvents.h"
#include "support/TestMachine.h"
#include "support/TreeAction.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kSST = 13;

// The window opened through its accessor on the built-in table, sounds on.
struct WkeysTest : ::testing::Test {
    TestMachine t;
    FaceResources resources;
    QPointer<Wkeys> open;
    Wkeys* w = nullptr;

    void SetUp() override {
        General::DefaultKeyboard(*t);
        t->sim.bSound = true;
        w = SingleWindow::instance(open, *t, resources);
    }
    void TearDown() override { delete open.data(); }
    QStringList defaults() const {
        QStringList d;
        for (int i = 0; i < KeyTable::kCount; ++i)
            d.append(General::DefaultKeyEquiv(i));
        return d;
    }
    void showWindow() {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    void select(int key) { QTest::mouseClick(w->k(key), Qt::LeftButton); }
    void type(const QString& text) { QTest::keyClicks(w->efKeyDown(), text); }
    QColor labelColour(int key) const { return w->efT(key)->palette().color(QPalette::Base); }
    // Deletes a window that closed itself, as the event loop would.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

const QColor kRed(255, 0, 0), kBlue(0, 0, 255);

TEST_F(WkeysTest, TheAccessorKeepsOneWindowCreatedHidden) {
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "qx-ZTK Keyboard Equivalences");
    EXPECT_EQ(w->size(), QSize(725, 350));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(SingleWindow::instance(open, *t, resources), w);

    // Shown, it is modal without running a loop of its own.
    showWindow();
    EXPECT_EQ(QApplication::activeModalWidget(), w);
    EXPECT_EQ(w->focusWidget(), w->efKeyDown());

    w->ButCancel_Action();
    settle();
    EXPECT_TRUE(open.isNull());
    Wkeys* next = SingleWindow::instance(open, *t, resources);
    EXPECT_NE(next, nullptr);
    EXPECT_EQ(next->editor().kid(), KeyEquivEditor::kNone);
}

TEST_F(WkeysTest, ControlsStandInTheirPlaces) {
    const struct {
        int key;
        QRect canvas;
        QRect label;
    } cases[] = {
        {0, {15, 60, 50, 40}, {10, 100, 60, 16}},     {13, {295, 180, 50, 40}, {290, 220, 60, 16}},
        {17, {370, 16, 60, 50}, {370, 66, 60, 16}},   {32, {650, 229, 60, 50}, {650, 279, 60, 16}},
        {33, {15, 240, 120, 40}, {10, 280, 130, 16}}, {35, {90, 15, 75, 25}, {95, 40, 65, 16}},
        {38, {15, 180, 50, 40}, {10, 220, 60, 16}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(w->k(c.key)->geometry(), c.canvas) << c.key;
        EXPECT_EQ(w->efT(c.key)->geometry(), c.label) << c.key;
    }
    EXPECT_EQ(w->efKeyDown()->geometry(), QRect(5, 5, 1, 1));
    EXPECT_EQ(w->Default()->geometry(), QRect(170, 310, 70, 20));
    EXPECT_EQ(w->ClrClear()->geometry(), QRect(260, 310, 70, 20));
    EXPECT_EQ(w->ButCancel()->geometry(), QRect(370, 310, 70, 20));
    EXPECT_EQ(w->ButSave()->geometry(), QRect(460, 310, 70, 20));
    EXPECT_TRUE(w->ButSave()->isDefault());
}

TEST_F(WkeysTest, LabelsShowTheDefaultTableOnBlue) {
    EXPECT_EQ(w->efT(0)->text(), "a");
    EXPECT_EQ(w->efT(16)->text(), "DEL † BS");
    EXPECT_EQ(w->efT(30)->text(), "0 † SP");
    EXPECT_EQ(w->efT(33)->text(), "CR † ETX † n");
    EXPECT_EQ(w->efT(kSST)->text(), "N");
    for (int i = 0; i < KeyTable::kCount; ++i) {
        EXPECT_EQ(labelColour(i), kBlue) << i;
        EXPECT_TRUE(w->efT(i)->isReadOnly()) << i;
        EXPECT_FALSE(w->k(i)->isSelected()) << i;
    }
    // The colour is what the label paints.
    const QImage shot = w->efT(0)->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), kBlue);
}

// A label wider than its field would scroll to its end and cut its first
// characters (the decimal point key lists four keyboard keys): it takes a
// smaller font instead, and only then.
TEST_F(WkeysTest, EveryLabelStandsWholeInItsField) {
    int smaller = 0;
    for (int i = 0; i < KeyTable::kCount; ++i) {
        const QLineEdit* label = w->efT(i);
        const QFontMetrics fm(label->font());
        // The field keeps two pixels each side and one for the caret.
        EXPECT_LE(fm.horizontalAdvance(label->text()) + 1, label->width() - 4)
            << i << " " << label->text().toStdString();
        if (label->font().pixelSize() < 12) ++smaller;
    }
    EXPECT_EQ(w->efT(0)->font().pixelSize(), 12);
    EXPECT_GE(smaller, 1);
    EXPECT_LE(smaller, 3);
}

// A list of keys too long even in the smallest font ends in "…" instead of
// being cut at both ends, and the pointer resting on it shows it whole.
TEST_F(WkeysTest, ALabelTooLongForItsFieldEndsInAnEllipsisAndShowsWholeAsItsTip) {
    showWindow();
    select(kSST);
    type("ABCDFGHIJ");
    ElidedField* label = w->efT(kSST);
    ASSERT_EQ(label->text(), "N † A † B † C † D † F † G † H † I † J");
    EXPECT_GE(label->font().pixelSize(), 9);
    EXPECT_TRUE(label->isElided());
    const QString shown = label->shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(label->text().startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(shown), label->width());
    EXPECT_EQ(label->shownToolTip(), label->text());
    // The whole list is what assistive technology reads.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Value), label->text());
    EXPECT_FALSE(w->efT(0)->isElided());
    EXPECT_EQ(w->efT(0)->shownToolTip(), "");
}

TEST_F(WkeysTest, UnboundKeysShowRed) {
    t->sim.KeyEquiv[3] = "";
    t->sim.KeyEquiv[4] = "000,097";
    Wkeys other(*t, resources);
    EXPECT_EQ(other.efT(3)->text(), "NUL");
    EXPECT_EQ(labelColour(3), kBlue);  // the first window keeps its copy
    EXPECT_EQ(other.efT(3)->palette().color(QPalette::Base), kRed);
    EXPECT_EQ(other.efT(4)->text(), "NUL † a");
    EXPECT_EQ(other.efT(4)->palette().color(QPalette::Base), kRed);
    EXPECT_EQ(other.efT(5)->palette().color(QPalette::Base), kBlue);
}

TEST_F(WkeysTest, ATypedKeyIsAddedToTheSelectedKeyAndSaveInstallsIt) {
    showWindow();
    select(12);
    EXPECT_TRUE(w->k(12)->isSelected());
    select(kSST);
    for (int i = 0; i < KeyTable::kCount; ++i)
        EXPECT_EQ(w->k(i)->isSelected(), i == kSST) << i;
    EXPECT_TRUE(t.sound->played.isEmpty());  // clicks on keys are silent

    type("x");
    EXPECT_EQ(w->efT(kSST)->text(), "N † x");
    EXPECT_EQ(labelColour(kSST), kBlue);
    EXPECT_EQ(w->efKeyDown()->text(), "");
    EXPECT_EQ(t.sound->played, QStringList({"Sound1", "Sound3"}));
    EXPECT_EQ(t->sim.KeyEquiv[kSST], "078");

    QTest::mouseClick(w->ButSave(), Qt::LeftButton);
    EXPECT_EQ(t->sim.KeyEquiv[kSST], "078,120");
    EXPECT_FALSE(w->isVisible());
    settle();
    EXPECT_TRUE(open.isNull());
}

// A key selected tells no label, a key typed only the label it changed.
TEST_F(WkeysTest, OnlyTheLabelThatChangedIsTold) {
    showWindow();
    AccessibleEvents heard;
    const auto labelsTold = [&] {
        QList<int> keys;
        for (const AccessibleEvents::Event& e : heard.all())
            for (int i = 0; i < KeyTable::kCount; ++i)
                if (e.object == w->efT(i) && !keys.contains(i)) keys << i;
        return keys;
    };
    select(kSST);
    EXPECT_EQ(labelsTold(), QList<int>{});
    type("x");
    ASSERT_EQ(w->efT(kSST)->text(), "N † x");
    EXPECT_EQ(labelsTold(), QList<int>{kSST});
}

TEST_F(WkeysTest, TabEscapeAndReturnAreCapturedAsKeys) {
    showWindow();
    select(5);
    QTest::keyClick(w->efKeyDown(), Qt::Key_Tab);
    QTest::keyClick(w->efKeyDown(), Qt::Key_Escape);
    QTest::keyClick(w->efKeyDown(), Qt::Key_Return);
    QTest::keyClick(w->efKeyDown(), Qt::Key_Backspace);
    EXPECT_TRUE(w->isVisible());  // neither Escape nor Return closed it
    EXPECT_EQ(w->focusWidget(), w->efKeyDown());
    EXPECT_EQ(w->editor().Equiv()[5], "102,009,027,013,008");
    EXPECT_EQ(w->efT(5)->text(), "f † HT † ESC † CR † BS");

    // Keys that deliver no text change nothing and make no sound.
    t.sound->played.clear();
    QTest::keyClick(w->efKeyDown(), Qt::Key_Left);
    QTest::keyClick(w->efKeyDown(), Qt::Key_F5);
    EXPECT_EQ(w->editor().Equiv()[5], "102,009,027,013,008");
    EXPECT_TRUE(t.sound->played.isEmpty());
    EXPECT_EQ(w->efKeyDown()->text(), "");
}

TEST_F(WkeysTest, ClearAndCancelLeaveTheLiveTable) {
    showWindow();
    QTest::mouseClick(w->ClrClear(), Qt::LeftButton);  // no key selected
    type("q");
    EXPECT_EQ(w->editor().Equiv(), defaults());

    select(5);
    QTest::mouseClick(w->ClrClear(), Qt::LeftButton);
    EXPECT_EQ(w->efT(5)->text(), "NUL");
    EXPECT_EQ(labelColour(5), kRed);
    EXPECT_TRUE(w->k(5)->isSelected());
    EXPECT_EQ(w->focusWidget(), w->efKeyDown());

    QTest::mouseClick(w->ButCancel(), Qt::LeftButton);
    EXPECT_EQ(t->sim.KeyEquiv, defaults());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WkeysTest, TheCloseBoxCancels) {
    showWindow();
    select(0);
    type("z");
    w->close();
    settle();
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(t->sim.KeyEquiv, defaults());
}

TEST_F(WkeysTest, DefaultShowsTheBuiltInTableAndCancelKeepsTheUsersOwn) {
    t->sim.KeyEquiv[0] = "065";
    t->sim.KeyEquiv[kSST].clear();
    const QStringList own = t->sim.KeyEquiv;
    delete open.data();
    w = SingleWindow::instance(open, *t, resources);
    showWindow();
    EXPECT_EQ(w->efT(0)->text(), "A");
    EXPECT_EQ(labelColour(kSST), kRed);

    select(7);
    QTest::mouseClick(w->Default(), Qt::LeftButton);
    EXPECT_EQ(t->sim.KeyEquiv, own);  // only the window's table
    EXPECT_EQ(w->efT(0)->text(), "a");
    EXPECT_EQ(labelColour(kSST), kBlue);
    EXPECT_TRUE(w->k(7)->isSelected());  // the selection stays

    QTest::mouseClick(w->ButCancel(), Qt::LeftButton);
    EXPECT_EQ(t->sim.KeyEquiv, own);

    // Default then Save stores the built-in table.
    settle();
    w = SingleWindow::instance(open, *t, resources);
    showWindow();
    QTest::mouseClick(w->Default(), Qt::LeftButton);
    QTest::mouseClick(w->ButSave(), Qt::LeftButton);
    EXPECT_EQ(t->sim.KeyEquiv, defaults());
}

TEST_F(WkeysTest, KeyPicturesComeFromTheFaceAtTheirSizes) {
    EXPECT_EQ(w->GetKeyPicture(38, false, 10, 10).size(), QSize(50, 40));
    EXPECT_EQ(w->GetKeyPicture(35, true, 10, 10).size(), QSize(75, 25));
    EXPECT_EQ(w->GetKeyPicture(33, false, 120, 40).size(), QSize(120, 40));
    EXPECT_EQ(w->GetKeyPicture(17, false, 60, 50).size(), QSize(60, 50));
    for (int i = 0; i < KeyTable::kCount; ++i) {
        const WkeysKey* key = w->k(i);
        EXPECT_EQ(key->ImageUP().size(), key->size()) << i;
        EXPECT_NE(key->ImageUP().toImage(), key->ImageDown().toImage()) << i;
    }
    // Each key shows its own legend.
    EXPECT_NE(w->k(0)->ImageUP().toImage(), w->k(1)->ImageUP().toImage());

    // The selected key is drawn pressed.
    const auto rgb = [](const QPixmap& p) {
        return p.toImage().convertToFormat(QImage::Format_RGB32);
    };
    select(12);
    EXPECT_EQ(rgb(w->k(12)->grab()), rgb(w->k(12)->ImageDown()));
    EXPECT_EQ(rgb(w->k(11)->grab()), rgb(w->k(11)->ImageUP()));
}

TEST_F(WkeysTest, EveryControlIsNamedForAssistiveTechnologies) {
    showWindow();
    const struct {
        QWidget* widget;
        const char* name;
    } buttons[] = {{w->Default(), "Default"},
                   {w->ClrClear(), "Clear"},
                   {w->ButCancel(), "Cancel"},
                   {w->ButSave(), "Save"}};
    for (const auto& b : buttons) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b.widget);
        ASSERT_NE(a, nullptr) << b.name;
        EXPECT_EQ(a->text(QAccessible::Name), b.name);
        EXPECT_EQ(a->role(), QAccessible::Button);
    }

    QAccessibleInterface* key = QAccessible::queryAccessibleInterface(w->k(kSST));
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->text(QAccessible::Name), "SST");
    EXPECT_EQ(key->role(), QAccessible::CheckBox);  // checked while selected
    EXPECT_FALSE(key->state().checked);
    // Its press action selects it, as a click does.
    QAccessibleActionInterface* act = key->actionInterface();
    ASSERT_NE(act, nullptr);
    act->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->k(kSST)->isSelected(); }, 1000));
    EXPECT_EQ(w->editor().kid(), kSST);
    EXPECT_TRUE(key->state().checked);
    // Its first action, the toggle a screen reader runs, selects a key too,
    // and leaves the selected one selected.
    for (const int k : {0, 0}) {
        doFirstAction(w->k(k));
        EXPECT_EQ(w->editor().kid(), k);
        EXPECT_TRUE(w->k(k)->isSelected());
        EXPECT_FALSE(w->k(kSST)->isSelected());
    }
    act->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->k(kSST)->isSelected(); }, 1000));

    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(w->efT(kSST));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(QAccessible::Name), "SST equivalences");
    EXPECT_EQ(label->text(QAccessible::Value), "N");
    EXPECT_TRUE(label->state().readOnly);
    EXPECT_FALSE(label->state().editable);
    EXPECT_FALSE(
        QAccessible::queryAccessibleInterface(w->efKeyDown())->text(QAccessible::Name).isEmpty());
}

// The capture field takes every key that types a character; F6, which types
// none, is its one way out by keyboard, which its description tells: it puts
// the keyboard on Default, and Tab goes on round the buttons and back to the
// field; Return presses the button that has the focus. One ring shows where
// the keyboard is: around the focused button, or, for the capture field, too
// small to be seen, around the key typing binds to (every key while none is
// selected).
TEST_F(WkeysTest, F6LeavesTheCaptureFieldForTheButtons) {
    showWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QString description =
        QAccessible::queryAccessibleInterface(w->efKeyDown())->text(QAccessible::Description);
    EXPECT_TRUE(description.contains("F6 leaves for the Default button"))
        << description.toStdString();
    // The rings shown, in the page's coordinates, as what they stand around.
    const auto rings = [&] {
        QList<QRect> shown;
        for (QWidget* ring : w->findChildren<QWidget*>(QStringLiteral("focusRing")))
            if (ring->isVisible())
                shown << ring->geometry().adjusted(FocusRing::kWidth, FocusRing::kWidth,
                                                   -FocusRing::kWidth, -FocusRing::kWidth);
        return shown;
    };
    QRect allKeys;
    for (int i = 0; i < KeyTable::kCount; ++i)
        allKeys |= w->k(i)->geometry() | w->efT(i)->geometry();
    EXPECT_EQ(rings(), QList<QRect>{allKeys});
    select(5);
    EXPECT_EQ(rings(), QList<QRect>{w->k(5)->geometry() | w->efT(5)->geometry()});
    QTest::keyClick(w->efKeyDown(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), w->efKeyDown());
    const QString bound = w->editor().Equiv()[5];
    QTest::keyClick(w->efKeyDown(), Qt::Key_F6);
    EXPECT_EQ(w->editor().Equiv()[5], bound);
    for (QWidget* next :
         {static_cast<QWidget*>(w->Default()), static_cast<QWidget*>(w->ClrClear()),
          static_cast<QWidget*>(w->ButCancel()), static_cast<QWidget*>(w->ButSave())}) {
        EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        EXPECT_EQ(rings(), QList<QRect>{next->geometry()}) << next->objectName().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), w->efKeyDown());
    EXPECT_EQ(rings(), QList<QRect>{w->k(5)->geometry() | w->efT(5)->geometry()});
    QTest::keyClick(w->efKeyDown(), Qt::Key_Tab);
    EXPECT_EQ(w->editor().Equiv()[5], bound + ",009");  // back in the field, Tab is a key

    QTest::keyClick(w->efKeyDown(), Qt::Key_F6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->ButCancel());
    QTest::keyClick(w->ButCancel(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(open.isNull());
    EXPECT_EQ(t->sim.KeyEquiv, defaults());
}

}  // namespace
