/*
 * Drives the preferences window as a user would, with clicks, keys and accessible presses, and
 * checks what ends up in the machine's settings. Each test opens the window through the fixture,
 * which holds it in a guarded pointer, so that closing it and then running the deferred deletions
 * shows up as a null pointer. The stored settings and the check boxes are read as two arrays in
 * one shared order, which lets a test address a setting and its box by the same index. The last
 * test carries the settings through a save and a load into a second machine.
 */
#include "shell/WPref.h"
#include "core/Flags.h"
#include "core/Preferences.h"
#include "face/FaceResources.h"
#include "keyequiv/Wkeys.h"
#include "shell/EditWindows.h"
#include "support/ConfigHomeGuard.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"
#include "support/TreeAction.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct WPrefTest : ::testing::Test {
    TestMachine t;
    FaceResources resources;
    QPointer<WPref> open;

    // Deletes a window a test left open; when the window has already gone, the pointer is null and
    // the delete does nothing.
    void TearDown() override { delete open.data(); }
    Machine& m() { return *t; }
    // The returned pointer is good only until the window closes and settle() runs, so a test that
    // goes on after that has to call show() again.
    WPref* show() {
        EditWindows::MEditPref(open, m(), resources, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(open.data()));
        return open;
    }
    // Deletes a window that closed itself, as the event loop would.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Speech is a flag of the machine, while the other three are fields of sim, so it has to be
    // set separately.
    void setAll(bool on) {
        m().sim.bSound = m().sim.bOnMode = m().sim.bButHelp = on;
        m().setFlag(Flags::Speech, on);
    }
    // The order here has to match boxes(): index 1 is speech in both.
    std::array<bool, 4> settings() {
        return {m().sim.bSound, m().flag(Flags::Speech), m().sim.bOnMode, m().sim.bButHelp};
    }
    static std::array<QCheckBox*, 4> boxes(WPref* w) {
        return {w->cbSound(), w->cbSpeak(), w->cbOn(), w->cbKey()};
    }
};

TEST_F(WPrefTest, TheWindowAndItsControls) {
    WPref* w = show();
    EXPECT_EQ(w->windowTitle(), "qx-ZTK Preferences");
    EXPECT_EQ(w->size(), QSize(240, 240));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->windowModality(), Qt::ApplicationModal);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(QApplication::activeModalWidget(), w);

    const struct {
        QWidget* control;
        QRect geometry;  // in window coordinates
        const char* caption;
    } cases[] = {
        {w->GroupBox1(), {10, 10, 220, 170}, "General Settings"},
        {w->cbSound(), {25, 30, 200, 20}, "Sounds Enable"},
        {w->cbSpeak(), {25, 55, 200, 20}, "Speaking Feedback Enable"},
        {w->cbOn(), {25, 80, 200, 20}, "\"ON\" key quits the application"},
        {w->beKeys(), {40, 140, 160, 22}, "Keyboard Equivalence"},
        {w->cbKey(), {25, 105, 200, 20}, "Show Keyboard Equiv. feedback"},
        {w->buOk(), {130, 200, 70, 20}, "Ok"},
        {w->buCancel(), {40, 200, 70, 20}, "Cancel"},
    };
    for (const auto& c : cases) {
        // A widget's own geometry is relative to its parent, so the position is mapped to the
        // window, which holds whether or not the control sits inside the group box.
        const QRect placed(c.control->mapTo(w, QPoint(0, 0)), c.control->size());
        EXPECT_EQ(placed, c.geometry) << c.caption;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), c.caption);
    }
    EXPECT_TRUE(
        w->cbOn()->toolTip().startsWith("If checked then application will quit if you "
                                        "press the \"ON\" key"));
    // Four pieces mean three line breaks in the tip.
    EXPECT_EQ(w->cbKey()->toolTip().split('\n').size(), 4);
    EXPECT_TRUE(w->buOk()->isDefault());
}

TEST_F(WPrefTest, OkStoresEachBoxAndCancelNone) {
    // Each box is flipped alone from both starting states, so a box wired to another's setting is
    // caught: with start true and i = 1, the expected settings are true, false, true, true.
    for (bool start : {true, false}) {
        for (int i = 0; i < 4; ++i) {
            setAll(start);
            WPref* w = show();
            for (QCheckBox* box : boxes(w))
                EXPECT_EQ(box->isChecked(), start);
            boxes(w)[size_t(i)]->click();
            QTest::mouseClick(w->buOk(), Qt::LeftButton);
            // The deletion is only queued when the window closes; without this the pointer would
            // not be null yet.
            settle();
            EXPECT_TRUE(open.isNull());
            std::array<bool, 4> expected;
            expected.fill(start);
            expected[size_t(i)] = !start;
            EXPECT_EQ(settings(), expected) << i;
        }
    }

    setAll(true);
    WPref* w = show();
    for (QCheckBox* box : boxes(w))
        box->click();
    // By now all four boxes are unchecked while the settings are still true, so a Cancel that
    // stored anything would change the result.
    QTest::mouseClick(w->buCancel(), Qt::LeftButton);
    settle();
    EXPECT_EQ(settings(), (std::array{true, true, true, true}));
    EXPECT_TRUE(show()->cbSound()->isChecked());  // a fresh window shows the stored values
}

TEST_F(WPrefTest, ReturnIsOkAndEscapeCancel) {
    setAll(false);
    WPref* w = show();
    w->cbSpeak()->click();
    w->cbSpeak()->setFocus();
    QTest::keyClick(w, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(open.isNull());
    EXPECT_FALSE(m().flag(Flags::Speech));

    w = show();
    w->cbSpeak()->click();
    // With the focus on Cancel, Return must still act as Ok: speech goes from false to true.
    w->buCancel()->setFocus();
    QTest::keyClick(w->buCancel(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(m().flag(Flags::Speech));
}

TEST_F(WPrefTest, TheKeyboardEquivalenceButtonOpensThatWindow) {
    WPref* w = show();
    QTest::mouseClick(w->beKeys(), Qt::LeftButton);
    ASSERT_NE(w->keysWindow(), nullptr);
    EXPECT_TRUE(w->keysWindow()->isVisible());
    EXPECT_EQ(w->keysWindow()->windowTitle(), "qx-ZTK Keyboard Equivalences");
    EXPECT_TRUE(w->isVisible());  // beneath it
    // A second press while the key window is open must not make another, hence the count of one.
    QTest::mouseClick(w->beKeys(), Qt::LeftButton);
    EXPECT_EQ(w->findChildren<Wkeys*>().size(), 1);
}

// However the button was pressed (a screen reader's press gives it no
// focus), the keyboard comes back to Keyboard Equivalence as the window it
// opened closes, by Cancel or by Save.
TEST_F(WPrefTest, TheKeyboardComesBackToTheButtonThatOpenedTheKeyMap) {
    WPref* w = show();
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "Save" : "Cancel");
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Puts the focus on another control first, so the final check can't pass merely because
        // the button had it all along.
        w->cbSound()->setFocus(Qt::OtherFocusReason);
        pressThroughTree(w->beKeys());
        Wkeys* keys = w->keysWindow();
        ASSERT_NE(keys, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(keys));
        pressThroughTree(save ? keys->ButSave() : keys->ButCancel());
        settle();
        ASSERT_EQ(w->keysWindow(), nullptr);
        // As the window manager gives it back.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(QApplication::focusWidget(), w->beKeys());
    }
}

TEST_F(WPrefTest, SettingsAreKeptAcrossARestart) {
    ConfigHomeGuard home;
    for (bool on : {false, true}) {
        // The settings start opposite to the wanted value and every box is clicked once, so for on
        // = false they go from true to false through the window itself.
        setAll(!on);
        WPref* w = show();
        for (QCheckBox* box : boxes(w))
            box->click();
        w->buOk_Action();
        settle();
        ASSERT_TRUE(General::PrefSave(m(), t.settings));

        // A second machine has only what was loaded to show, and since both values are tried, a
        // fixed default could not pass both rounds.
        TestMachine next;
        General::PrefLoad(*next, next.settings);
        EXPECT_EQ(next->sim.bSound, on);
        EXPECT_EQ(next->flag(Flags::Speech), on);
        EXPECT_EQ(next->sim.bOnMode, on);
        EXPECT_EQ(next->sim.bButHelp, on);
    }
}

}  // namespace
