/*
 * Checks how a label text becomes the rows of a button's pop-up menu, and how a choice comes back.
 * Labels are split into rows, the rows become the menu's actions, and triggering an action emits
 * rowChosen and sets MenuValue to the row's index. Separators count in that index throughout, so
 * one number serves the rows, the actions and the label lines. The later tests open the menu by
 * key, mouse and accessibility tree and compare the focus that is told.
 */
#include "controls/CustomBevel.h"
#include "controls/BevelLabels.h"
#include "face/FaceResources.h"
#include "support/AccessibleEvents.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A row as text: "-" for a separator, else "[text]".
QStringList rowsOf(const QString& labels) {
    QStringList out;
    for (const BevelLabels::Row& r : BevelLabels::rows(labels))
        out << (r.separator ? QStringLiteral("-") : QLatin1Char('[') + r.text + QLatin1Char(']'));
    return out;
}

TEST(BevelLabels, EachLineMakesOneRow) {
    const struct {
        const char* name;
        const char* labels;
        QStringList rows;
    } cases[] = {
        {"insert, label, help",
         "LN(...):Ln(x):Natural Logarithm\r--\rAR:Alpha Register",
         {"[Ln(x)]", "-", "[Alpha Register]"}},
        {"a dash line with fields is a separator", "-x:Label:help", {"-"}},
        {"no colon: empty row", "nocolon", {"[]"}},
        {"one colon: everything after it", "x:one two", {"[one two]"}},
        {"empty line between line ends", "a:b\r\rc:d", {"[b]", "[]", "[d]"}},
        {"line end at the very end", "a:b\r", {"[b]", "[]"}},
        {"nothing trimmed", " x: y :z", {"[ y ]"}},
        {"LF and CRLF end lines too", "a:b\nc:d\r\ne:f", {"[b]", "[d]", "[f]"}},
        {"empty text: no rows", "", {}},
    };
    // With two or more colons the text between the first two is the row, as in
    // "LN(...):Ln(x):Natural Logarithm"; a line end always starts another row, so "a:b\r" gives
    // two.
    for (const auto& c : cases)
        EXPECT_EQ(rowsOf(QString::fromLatin1(c.labels)), c.rows) << c.name;
}

TEST(CustomBevel, RowsComeFromLabelsAndTheChosenIndexIsTheLine) {
    FaceResources res;
    const QString labels = QStringLiteral("1:One:first row\r--\rTWO:Two");
    CustomBevel b(res, QStringLiteral("Insert"), labels);
    ASSERT_EQ(b.RowCount(), 3);
    EXPECT_EQ(b.RowText(0), QStringLiteral("One"));
    EXPECT_TRUE(b.RowIsSeparator(1));
    EXPECT_EQ(b.RowText(2), QStringLiteral("Two"));
    EXPECT_EQ(b.MenuValue(), -1);

    QSignalSpy chosen(&b, &CustomBevel::rowChosen);
    // Action 1 is the separator, so the third label line, "TWO:Two", is action 2.
    b.menu()->actions().at(2)->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    EXPECT_EQ(b.MenuValue(), 2);
    // The value indexes the raw lines too, which lets a caller get back the part before the colon
    // that the row doesn't show.
    EXPECT_EQ(BevelLabels::lines(b.Labels()).at(b.MenuValue()), QStringLiteral("TWO:Two"));
    b.setMenuValue(-1);
    EXPECT_EQ(b.MenuValue(), -1);
}

TEST(CustomBevel, WithoutLabelsItIsAPlainButtonUntilRowsAreAdded) {
    FaceResources res;
    CustomBevel b(res, QStringLiteral("Save"));
    EXPECT_EQ(b.menu(), nullptr);
    EXPECT_EQ(b.RowCount(), 0);
    // The interface is fetched once, before there are rows, and asked again after they are added:
    // its role has to follow the button's present state.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::PushButton);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Save"));

    b.AddRow(QStringLiteral("Program"));
    b.AddSeparator();
    EXPECT_EQ(b.RowCount(), 2);
    EXPECT_EQ(a->role(), QAccessible::ButtonMenu) << "a button that pops up rows";
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Save"));
    b.DeleteAllRows();
    EXPECT_EQ(b.RowCount(), 0);
    // With the last row gone the menu goes too, so a pointer from menu() must not be kept across
    // this call.
    EXPECT_EQ(b.menu(), nullptr);
}

// A screen reader's press of a row chooses it as a click does, and takes the
// rows away as a click does: left open, they would keep the keyboard, and the
// next Enter would choose another row.
TEST(CustomBevel, TheRowsAreNamedByTheirButtonAndARowPressedThroughTheTreeClosesThem) {
    FaceResources res;
    CustomBevel b(res, QStringLiteral("Add Line"), QStringLiteral("1:One\r2:Two"));
    b.show();
    QMenu* rows = b.menu();
    ASSERT_NE(rows, nullptr);
    rows->popup(b.mapToGlobal(QPoint(0, b.height())));
    ASSERT_TRUE(rows->isVisible());

    QSignalSpy chosen(&b, &CustomBevel::rowChosen);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(rows);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Add Line"));
    QAccessibleInterface* two = list->child(1);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(two->text(QAccessible::Name), QStringLiteral("Two"));
    two->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(rows->isVisible());
}

// Opened from the keyboard or by a screen reader's press, the rows show with
// the first row a user can choose under the keyboard, told as the focus, as
// a pop-up list shows its row; opened by the mouse, none is lit.
TEST(CustomBevel, TheRowsOpenedWithoutTheMouseShowTheFirstRowFocused) {
    FaceResources res;
    // The leading separator can't be chosen, so the first row to be lit is action 1, not 0.
    CustomBevel b(res, QStringLiteral("Add Line"), QStringLiteral("--\r1:One\r2:Two"));
    b.show();
    QApplication::setActiveWindow(&b);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b));
    QMenu* rows = b.menu();
    ASSERT_NE(rows, nullptr);
    const struct {
        const char* name;
        std::function<void()> open;
        QAction* lit;
    } cases[] = {
        {"Space", [&] { QTest::keyClick(&b, Qt::Key_Space); }, rows->actions().at(1)},
        {"press through the tree",
         [&] {
             QAccessible::queryAccessibleInterface(&b)->actionInterface()->doAction(
                 QAccessibleActionInterface::pressAction());
         },
         rows->actions().at(1)},
        {"mouse",
         [&] {
             QTest::mousePress(&b, Qt::LeftButton);
             QTest::mouseRelease(&b, Qt::LeftButton);
         },
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A recorder for each case, so that focus told in an earlier case can't count for this
        // one.
        AccessibleEvents heard;
        QAction* lit = nullptr;
        bool shown = false;
        // The rows run their own loop while they show.
        QTimer::singleShot(0, rows, [&] {
            // Stored here and checked after the menu closes, as this runs inside the menu's own
            // loop.
            shown = rows->isVisible();
            // Lit once the rows told that they opened, if ever.
            (void)QTest::qWaitFor([&] { return rows->activeAction() != nullptr; },
                                  c.lit ? 2000 : 100);
            lit = rows->activeAction();
            // Ends the menu's loop; without it the call to open() below might not return.
            rows->close();
        });
        c.open();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown);
        EXPECT_EQ(lit, c.lit);
        const std::vector<AccessibleEvents::Event> focus = heard.about(rows, QAccessible::Focus);
        if (c.lit) {
            ASSERT_FALSE(focus.empty());
            // The child index counts the separator as well, so it agrees with the action index.
            EXPECT_EQ(focus.back().child, 1);
        } else {
            EXPECT_TRUE(focus.empty());
        }
    }
}

TEST(CustomBevel, ShowsTheHandCursor) {
    FaceResources res;
    CustomBevel b(res, QStringLiteral("New"));
    // Every cursor made from a picture has the same shape value, so the pictures are compared as
    // well.
    EXPECT_EQ(b.cursor().shape(), res.HandCursor().shape());
    EXPECT_EQ(b.cursor().pixmap().toImage(), res.HandCursor().pixmap().toImage());
}

}  // namespace
