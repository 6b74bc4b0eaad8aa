#include "controls/FittedMenuBar.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Seven titles whose texts take 280 pixels at 9 points, in proportion to the
// size; the style's own padding 8 and spacing 6 (a gap of 14 a title).
TEST(FittedMenuBarTest, NarrowerGapsFirstThenASmallerFont) {
    const auto texts = [](double size) { return int(280 * size / 9); };
    struct Case {
        const char* name;
        int room;
        FittedMenuBar::Fit fit;
    } cases[] = {
        {"room for the style's own spacing", 400, {9, 8, 6, true}},
        {"exactly room for it", 280 + 7 * 14, {9, 8, 6, true}},
        {"the space between titles goes first", 280 + 7 * 10, {9, 8, 2, true}},
        {"then the padding, down to half the gap", 280 + 7 * 7, {9, 7, 0, true}},
        {"then the font, half a point at a time", 264 + 7 * 7, {8.5, 7, 0, true}},
        {"the gap takes what the smaller font leaves", 307, {8, 8, 0, true}},
        {"no smaller than four fifths", 240, {7.5, 7, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FittedMenuBar::Fit f = FittedMenuBar::choose(texts, 7, c.room, 9, 0.5, 8, 6);
        EXPECT_DOUBLE_EQ(f.fontSize, c.fit.fontSize);
        EXPECT_EQ(f.padding, c.fit.padding);
        EXPECT_EQ(f.spacing, c.fit.spacing);
        EXPECT_EQ(f.all, c.fit.all);
        if (f.all) {
            EXPECT_LE(texts(f.fontSize) + 7 * (f.padding + f.spacing), c.room);
        }
    }
}

QStringList shown(const QMenuBar& bar) {
    QStringList titles;
    for (QAction* a : bar.actions())
        if (bar.rect().contains(bar.actionGeometry(a))) titles << a->text();
    return titles;
}

bool overflows(const QMenuBar& bar) {
    const auto* more = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    return more && more->isVisible();
}

// A window as wide as the titles with the style's own spacing, then a fifth
// narrower: the titles stay whole and in place, in a smaller but not shorter
// bar; far narrower, the overflow button takes what does not fit.
TEST(FittedMenuBarTest, TitlesFitTheWindow) {
    QWidget window;
    auto* bar = new FittedMenuBar(&window);
    const QStringList titles = {"File",     "Edit",    "Format", "Programs",
                                "Overlays", "Modules", "View"};
    for (const QString& t : titles) {
        auto* menu = new QMenu(t, bar);
        bar->addMenu(menu);
    }
    window.resize(1000, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bar->setGeometry(0, 0, 1000, bar->sizeHint().height());
    const QFont natural = bar->font();
    const int height = bar->sizeHint().height();
    const int wide = bar->actionGeometry(bar->actions().last()).right() + 1;
    EXPECT_EQ(shown(*bar), titles);
    const int gap = bar->fit().padding + bar->fit().spacing;

    for (int width : {wide, wide * 4 / 5}) {
        SCOPED_TRACE(width);
        bar->setGeometry(0, 0, width, bar->sizeHint().height());
        EXPECT_EQ(shown(*bar), titles);
        EXPECT_FALSE(overflows(*bar));
        EXPECT_EQ(bar->sizeHint().height(), height);
    }
    EXPECT_LT(bar->fit().padding + bar->fit().spacing, gap);
    EXPECT_LE(bar->font().pointSizeF(), natural.pointSizeF());

    bar->setGeometry(0, 0, wide / 2, height);
    EXPECT_TRUE(overflows(*bar));
    EXPECT_FALSE(bar->fit().all);
    EXPECT_EQ(shown(*bar).first(), "File");

    // Back at full width, the style's own font and spacing.
    bar->setGeometry(0, 0, 1000, height);
    EXPECT_EQ(bar->font().pointSizeF(), natural.pointSizeF());
    EXPECT_EQ(bar->fit().padding + bar->fit().spacing, gap);
    EXPECT_EQ(shown(*bar), titles);
}

// Alt pressed and released alone takes the keyboard to the first title, which
// shows it, and Escape gives it back to the field typed in; Alt with a letter
// leaves the titles alone for the letter's own use.
TEST(FittedMenuBarTest, AltAloneTakesTheKeyboardToTheTitles) {
    QWidget window;
    auto* bar = new FittedMenuBar(&window);
    QMenu file(QStringLiteral("File"));
    file.addAction(QStringLiteral("Open"));
    bar->addMenu(&file);
    auto* field = new QLineEdit(&window);
    field->move(0, 40);
    window.resize(300, 100);
    bar->resize(300, bar->sizeHint().height());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    const QRect title = bar->actionGeometry(file.menuAction());
    const QImage plain = bar->grab(title).toImage();
    ASSERT_FALSE(plain.isNull());

    QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(field->hasFocus());

    QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(field, Qt::Key_Alt);
    EXPECT_EQ(bar->activeAction(), file.menuAction());
    EXPECT_FALSE(bar->grab(title).toImage() == plain) << "the title shows no sign of the keyboard";
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_TRUE(bar->grab(title).toImage() == plain) << "the title stays marked";
}

// A bar held at a height before it shows keeps it, measuring nothing, until
// its first paint; then it fits its titles as an unheld bar does, and tells
// the height it measured.
TEST(FittedMenuBarTest, AHeldBarTakesItsHeightUntilItsFirstPaint) {
    const QStringList titles = {"File", "Edit", "Format", "Programs", "View"};
    const auto dressed = [&](QWidget& window) {
        auto* bar = new FittedMenuBar(&window);
        for (const QString& t : titles)
            bar->addMenu(new QMenu(t, bar));
        return bar;
    };
    QWidget plain;
    FittedMenuBar* unheld = dressed(plain);
    unheld->setGeometry(0, 0, 300, unheld->sizeHint().height());
    const int height = unheld->sizeHint().height();

    QWidget window;
    FittedMenuBar* bar = dressed(window);
    std::optional<int> measured;
    bar->measured = [&](int h) { measured = h; };
    bar->holdHeight(height + 7);
    EXPECT_TRUE(bar->held());
    EXPECT_EQ(bar->sizeHint().height(), height + 7);
    EXPECT_EQ(bar->heightForWidth(300), height + 7);
    bar->setGeometry(0, 0, 300, height + 7);
    window.resize(300, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bar->repaint();
    EXPECT_FALSE(bar->held());
    EXPECT_EQ(measured, height);
    EXPECT_EQ(bar->sizeHint().height(), height);
    EXPECT_EQ(bar->fit().fontSize, unheld->fit().fontSize);
    EXPECT_EQ(bar->fit().spacing, unheld->fit().spacing);
    bar->setGeometry(0, 0, 300, height);
    EXPECT_EQ(shown(*bar), titles);
}

// A menu opened by the mouse, or from the titles Alt took the keyboard to,
// and closed by Escape or by its command gives the keyboard back at once to
// the field typed in: the next keys are the field's, not the titles'.
TEST(FittedMenuBarTest, AMenuClosedGivesTheKeyboardBack) {
    QWidget window;
    auto* bar = new FittedMenuBar(&window);
    QMenu file(QStringLiteral("File"));
    int opened = 0;
    QObject::connect(file.addAction(QStringLiteral("Open")), &QAction::triggered,
                     [&opened] { ++opened; });
    bar->addMenu(&file);
    auto* field = new QLineEdit(&window);
    field->move(0, 40);
    window.resize(300, 100);
    bar->resize(300, bar->sizeHint().height());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QPoint title = bar->actionGeometry(file.menuAction()).center();

    const struct {
        const char* name;
        std::function<void()> open;
        std::vector<Qt::Key> close;
        int opened;
    } cases[] = {
        {"mouse, Escape",
         [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, title); },
         {Qt::Key_Escape},
         0},
        {"Alt and Down, Escape",
         [&] {
             QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
             QTest::keyRelease(field, Qt::Key_Alt);
             QTest::keyClick(bar, Qt::Key_Down);
         },
         {Qt::Key_Escape},
         0},
        {"mouse, the command",
         [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, title); },
         {Qt::Key_Down, Qt::Key_Return},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened = 0;
        field->clear();
        field->setFocus();
        c.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return file.isVisible(); }));
        for (Qt::Key key : c.close)
            QTest::keyClick(&file, key);
        EXPECT_FALSE(file.isVisible());
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        EXPECT_EQ(field->text(), "5");
    }
}

}  // namespace
