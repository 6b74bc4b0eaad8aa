#include "controls/ElidedPopup.h"
#include "support/AccessibleEvents.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kLong = QStringLiteral("Current USER Assignment");
const QString kHelp = QStringLiteral("Select an Overlay to Edit");

// A pop-up at the editor's size and text size, with a long and a short row.
struct ElidedPopupTest : ::testing::Test {
    ElidedPopup popup;

    void SetUp() override {
        QFont font = popup.font();
        font.setPixelSize(14);
        popup.setFont(font);
        popup.setGeometry(0, 0, 160, 22);
        popup.addItems({kLong, QStringLiteral("Short")});
        popup.setToolTip(kHelp);
        popup.setAccessibleName(QStringLiteral("Select Overlay"));
    }
};

TEST_F(ElidedPopupTest, ATextTooLongForTheBoxIsElidedAndToldWhole) {
    popup.setCurrentIndex(0);
    ASSERT_TRUE(popup.isElided());
    const QString shown = popup.shownText();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << qPrintable(shown);
    EXPECT_TRUE(kLong.startsWith(shown.chopped(1))) << qPrintable(shown);
    EXPECT_LT(popup.fontMetrics().horizontalAdvance(shown), 160);
    EXPECT_EQ(popup.currentText(), kLong);
    EXPECT_EQ(popup.shownToolTip(), kLong + '\n' + kHelp);
    popup.setToolTip({});
    EXPECT_EQ(popup.shownToolTip(), kLong);

    // Assistive technology reads the whole row, as the value and the text,
    // under the pop-up's own name.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&popup);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Value), kLong);
    EXPECT_EQ(a->text(QAccessible::Name), "Select Overlay");
    ASSERT_NE(a->textInterface(), nullptr);
    EXPECT_EQ(a->textInterface()->text(0, a->textInterface()->characterCount()), kLong);

    // The box draws the elided text: it looks as a box whose row is that text.
    ElidedPopup same;
    same.setFont(popup.font());
    same.setGeometry(popup.geometry());
    same.addItem(shown);
    EXPECT_EQ(popup.grab().toImage(), same.grab().toImage());
}

TEST_F(ElidedPopupTest, ATextThatFitsIsShownAsItIs) {
    popup.setCurrentIndex(1);
    EXPECT_FALSE(popup.isElided());
    EXPECT_EQ(popup.shownText(), "Short");
    EXPECT_EQ(popup.shownToolTip(), kHelp);
    popup.setCurrentIndex(-1);
    EXPECT_EQ(popup.shownText(), "");
    EXPECT_EQ(popup.shownToolTip(), kHelp);
}

// The pop-up keeps its name: a screen reader hears a new choice as its text
// changing from the row before to the row chosen.
TEST_F(ElidedPopupTest, ANewChoiceIsToldAsTheTextChanging) {
    popup.setCurrentIndex(0);
    AccessibleEvents heard;
    popup.setCurrentIndex(1);
    const std::vector<AccessibleEvents::Event> told = heard.about(&popup, QAccessible::TextUpdated);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].removed, kLong);
    EXPECT_EQ(told[0].inserted, "Short");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&popup)->text(QAccessible::Name),
              "Select Overlay");
}

TEST_F(ElidedPopupTest, TheDropDownListShowsEveryRowWhole) {
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    popup.showPopup();
    QAbstractItemView* list = popup.view();
    ASSERT_TRUE(list->isVisible());
    EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
    EXPECT_GT(list->viewport()->width(), popup.fontMetrics().horizontalAdvance(kLong));
    popup.hidePopup();
}

}  // namespace
