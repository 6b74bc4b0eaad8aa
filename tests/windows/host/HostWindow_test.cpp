#include "windows/host/HostWindow.h"
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "face/CalculatorFace.h"
#include "face/FaceResources.h"
#include "face/Teclas.h"
#include "face/model/FaceLayout.h"
#include "face/model/FaceScale.h"
#include "printer/cTape.h"
#include "support/TestMachine.h"
#include "windows/host/HostManager.h"
#include "windows/host/Visibility.h"

#include <QApplication>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include "controls/ExpandLB.h"

#include <gtest/gtest.h>

namespace {

constexpr int X = VarsCalculator::X;

struct HostTest : ::testing::Test {
    FaceResources resources;
    TestMachine t;
    bool quitting = false;
    HostManager hosts{*t, t.settings, resources, [this] { return quitting; }};

    void open() {
        hosts.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(hosts.WApp()));
    }
    bool said(const QString& text) const {
        for (const auto& s : t.speech->said)
            if (s.first == text) return true;
        return false;
    }
};

}  // namespace

TEST(Visibility, OnlyAPointStrictlyInsideTheFirstTwoScreensIsOnScreen) {
    const QList<QRect> one = {QRect(0, 0, 800, 600)};
    const QList<QRect> two = {QRect(0, 22, 800, 578), QRect(800, 0, 1024, 768)};
    const QList<QRect> three = {QRect(0, 0, 800, 600), QRect(800, 0, 800, 600),
                                QRect(1600, 0, 800, 600)};
    const struct {
        const char* name;
        const QList<QRect>& screens;
        int top, left;
        bool off;
    } cases[] = {
        {"zeros", one, 0, 0, true},
        {"inside", one, 50, 20, false},
        {"on the left edge", one, 50, 0, true},
        {"on the top edge", one, 0, 20, true},
        {"ten from the right", one, 50, 790, true},
        {"eleven from the right", one, 50, 789, false},
        {"ten from the bottom", one, 590, 20, true},
        {"eleven from the bottom", one, 589, 20, false},
        {"below the menu bar's reserve only", two, 22, 20, true},
        {"on the second screen", two, 100, 900, false},
        {"on the third screen", three, 100, 1700, true},
        {"off every screen", two, -50, -50, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(General::Visibility(c.top, c.left, c.screens), c.off) << c.name;
}

TEST_F(HostTest, TheThreeKindsAndTheirFrames) {
    t->sim.Scale = 75;
    t->sim.bLayOut = true;
    t->setFlag(Flags::Printer, true);
    open();
    const struct {
        int W;
        HostWindow::Kind kind;
        Qt::WindowFlags present;
        Qt::WindowFlags absent;
    } cases[] = {
        {0, HostWindow::Kind::Main, Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint,
         Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint | Qt::WindowMaximizeButtonHint},
        {1, HostWindow::Kind::Float,
         Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint,
         Qt::FramelessWindowHint | Qt::WindowMaximizeButtonHint},
        {2, HostWindow::Kind::Box, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint},
        {7, HostWindow::Kind::Main, Qt::WindowCloseButtonHint, Qt::FramelessWindowHint},
    };
    for (const auto& c : cases) {
        hosts.switchNow(HostWindow::Kind(c.W));
        HostWindow* host = hosts.WApp();
        EXPECT_EQ(host->kind(), c.kind) << c.W;
        EXPECT_EQ(host->windowFlags() & c.present, c.present) << c.W;
        EXPECT_FALSE(host->windowFlags() & c.absent) << c.W;
        EXPECT_EQ(host->windowTitle(), QStringLiteral("qxztk simulation"));
        // The face's size, panel included, and not resizable.
        EXPECT_EQ(host->size(), QSize(615 + 270, 311)) << c.W;
        EXPECT_EQ(host->minimumSize(), host->maximumSize()) << c.W;
        EXPECT_EQ(hosts.Calc()->geometry(), QRect(0, 0, 615 + 270, 311)) << c.W;
        EXPECT_FALSE(host->backdrop().isNull());
    }
}

// A place off every screen opens the window at the default place, which is
// not kept as the user's; a host opens where the last one stood.
TEST_F(HostTest, AHostOpensWhereTheLastOneStood) {
    t.settings.WCoord[0] = 0;
    t.settings.WCoord[1] = 0;
    open();
    EXPECT_EQ(hosts.WApp()->geometry().topLeft(), QPoint(20, 50));
    EXPECT_EQ(t.settings.WCoord[0], 0);
    EXPECT_EQ(t.settings.WCoord[1], 0);

    hosts.WApp()->setGeometry(QRect(QPoint(130, 90), hosts.WApp()->size()));
    QTRY_COMPARE(t.settings.WCoord[0], 130);
    EXPECT_EQ(t.settings.WCoord[1], 90);
    hosts.switchNow(HostWindow::Kind::Box);
    EXPECT_EQ(hosts.WApp()->geometry().topLeft(), QPoint(130, 90));
}

TEST_F(HostTest, TheBodyDragsTheWindow) {
    t.settings.WCoord = {100, 100};
    open();
    hosts.switchNow(HostWindow::Kind::Box);
    QWindow* window = hosts.WApp()->windowHandle();
    QSignalSpy menu(hosts.WApp(), &HostWindow::contextMenuRequested);

    // A contextual click records no drag origin and asks for the menu.
    QTest::mouseClick(window, Qt::RightButton, {}, QPoint(7, 300));
    EXPECT_EQ(hosts.WApp()->mx, 0);
    EXPECT_EQ(menu.count(), 1);

    // A plain press on the body (outside every key) drags from its own point.
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(hosts.WApp()->mx, 5);
    QTest::mouseMove(window, QPoint(25, 15));
    QTRY_COMPARE(hosts.WApp()->geometry().topLeft(), QPoint(120, 110));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(t.settings.WCoord[0], 120);
    EXPECT_EQ(t.settings.WCoord[1], 110);
}

// A real click often moves a pixel or two: the key keeps its press, and the
// window stays, whatever an earlier press on the body left behind.
TEST_F(HostTest, AKeyPressThatMovesNeverDragsTheWindow) {
    t.settings.WCoord = {100, 100};
    open();
    for (int W : {0, 2}) {
        SCOPED_TRACE(W);
        hosts.switchNow(HostWindow::Kind(W));
        HostWindow* host = hosts.WApp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
        QWindow* window = host->windowHandle();
        const QPoint stood = host->geometry().topLeft();
        // An earlier press and release on the body.
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(4, 300));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(4, 300));

        t->sim.bSound = true;  // the clicks tell the key's press and release
        t.sound->played.clear();
        const int five = KeyTable::indexOfCode(63);
        const QPoint key = hosts.Calc()->Bu(five)->geometry().center() + QPoint(0, host->faceTop());
        QTest::mousePress(window, Qt::LeftButton, {}, key);
        QTest::mouseMove(window, key + QPoint(2, 1));
        QTest::mouseMove(window, key + QPoint(3, 2));
        QTest::mouseRelease(window, Qt::LeftButton, {}, key + QPoint(3, 2));
        QTest::qWait(20);
        EXPECT_EQ(host->geometry().topLeft(), stood);
        EXPECT_EQ(t.sound->played, QStringList({"Sound3", "Sound1"}));
        EXPECT_TRUE(t->calc.Sequence.endsWith(QLatin1Char('5')));
        EXPECT_EQ(hosts.Calc()->ButDownNumber(), -1);

        // A press on the body still drags, from its own point.
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(4, 300));
        QTest::mouseMove(window, QPoint(14, 305));
        QTRY_COMPARE(host->geometry().topLeft(), stood + QPoint(10, 5));
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(4, 300));
        host->setGeometry(QRect(stood, host->size()));
    }
}

// On the second offscreen screen, 1920 x 1200: a face that would outgrow it
// is laid out at the largest scale that fits, at start-up, at every size
// command and after a switch; the scale setting stays the user's.
TEST_F(HostTest, TheWindowNeverOutgrowsItsScreen) {
    const QRect laptop(4000, 0, 1920, 1200);
    // The window with its frame fits, and one percent more would not (once
    // the frame is known: before the window shows, an allowance stands for it).
    auto fitsLaptop = [&](const char* when, bool tight = true) {
        HostWindow* host = hosts.WApp();
        const QMargins frame = host->frameAllowance();
        const QRect outer = host->geometry().marginsAdded(frame);
        EXPECT_LE(outer.width(), laptop.width()) << when;
        EXPECT_LE(outer.height(), laptop.height()) << when;
        EXPECT_EQ(hosts.Calc()->size(), FaceLayout::of(*t).face) << when;
        const QSize larger =
            FaceLayout::compute(FaceScale::shown(*t) + 1, t->sim.bLayOut, FaceLayout::panelOn(*t))
                .face.grownBy(frame) +
            QSize(0, host->faceTop());
        if (tight) {
            EXPECT_TRUE(larger.width() > laptop.width() || larger.height() > laptop.height())
                << when;
        }
    };
    t.settings.WCoord = {4100, 50};
    t->sim.Scale = 200;  // saved on a larger monitor
    open();
    EXPECT_TRUE(laptop.contains(hosts.WApp()->geometry().topLeft()));
    EXPECT_LT(FaceScale::shown(*t), 160);
    EXPECT_GT(FaceScale::shown(*t), 140);
    EXPECT_EQ(t->sim.Scale, 200);
    fitsLaptop("at start-up", false);

    t->sim.Scale = 300;
    hosts.refit();
    EXPECT_LT(FaceScale::shown(*t), 160);
    EXPECT_EQ(t->sim.Scale, 300);
    fitsLaptop("a size command");

    t->sim.Scale = 100;  // fits as it is
    hosts.refit();
    EXPECT_EQ(FaceScale::shown(*t), 100);
    EXPECT_EQ(hosts.WApp()->size(), QSize(410, 750));

    t->sim.Scale = 300;
    t->sim.bLayOut = true;
    t->setFlag(Flags::Printer, true);
    hosts.switchNow(HostWindow::Kind::Box);  // no frame: more room
    EXPECT_GT(FaceScale::shown(*t), 100);
    fitsLaptop("frameless, horizontal, with the paper tape");
    EXPECT_LE(hosts.WApp()->width(), 1920);
    EXPECT_GT(hosts.WApp()->width(), 1900);  // the width decides, and nearly all of it is used
}

// A window low on the 1920 x 1200 screen, with a menu bar: whatever size the
// face takes, the window with its frame and bar stays inside the screen's
// available area, moved up where it grows; a window standing beside it (the
// memory viewer) keeps its room there.
TEST_F(HostTest, AGrowingWindowStaysOnItsScreen) {
    const QRect laptop(4000, 0, 1920, 1200);
    QObject::connect(&hosts, &HostManager::hostCreated, [](HostWindow* host) {
        if (host->kind() != HostWindow::Kind::Main) return;
        auto* bar = new QMenuBar;
        bar->addMenu(QStringLiteral("File"));
        host->setMenuBar(bar);
    });
    int beside = 0;
    hosts.setBeside([&beside] { return beside; });
    auto inside = [&](const char* when) {
        HostWindow* host = hosts.WApp();
        const QRect outer = host->geometry().marginsAdded(host->frameAllowance());
        EXPECT_TRUE(laptop.contains(outer)) << when << " at scale " << FaceScale::shown(*t);
        EXPECT_LE(outer.width() + beside, laptop.width()) << when;
        EXPECT_EQ(host->size(), FaceLayout::of(*t).face + QSize(0, host->faceTop())) << when;
    };
    t.settings.WCoord = {4100, 700};
    t->sim.Scale = 100;
    open();
    ASSERT_GT(hosts.WApp()->faceTop(), 0);
    inside("at start-up");
    EXPECT_EQ(t->sim.Scale, 100);
    // Moved up only as far as it must, once its frame is known.
    hosts.WApp()->move(4100, 700);
    hosts.refit();
    EXPECT_EQ(hosts.WApp()->geometry().marginsAdded(hosts.WApp()->frameAllowance()).bottom(),
              laptop.bottom());

    // Step by step up to the largest scale (Increase Size, over and over).
    for (int scale = 100; scale <= 220; scale += 5) {
        t->sim.Scale = scale;
        hosts.refit();
        inside("increased");
    }
    EXPECT_GT(FaceScale::shown(*t), 140);

    // Horizontal with the paper tape: the width decides, beside the viewer.
    t->sim.bLayOut = true;
    t->setFlag(Flags::Printer, true);
    t->sim.Scale = 300;
    beside = 600;
    hosts.refit();
    inside("beside the viewer");
    EXPECT_GT(hosts.WApp()->width(), 1920 - 600 - 40);
    hosts.switchNow(HostWindow::Kind::Box);
    inside("frameless");
}

// The frameless window shows the face's own outline: no square corners
// outside the rounded body; the framed kinds keep their rectangle.
TEST_F(HostTest, TheFramelessWindowTakesTheFaceShape) {
    t->sim.Scale = 100;
    open();
    EXPECT_TRUE(hosts.WApp()->mask().isEmpty());
    hosts.switchNow(HostWindow::Kind::Box);
    for (int scale : {100, 50}) {
        SCOPED_TRACE(scale);
        t->sim.Scale = scale;
        hosts.refit();
        HostWindow* host = hosts.WApp();
        const QRegion shape = host->mask();
        const QRect all = host->rect();
        EXPECT_EQ(shape.boundingRect(), all);
        for (QPoint corner : {all.topLeft(), all.topRight(), all.bottomLeft(), all.bottomRight()})
            EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
        EXPECT_TRUE(shape.contains(all.center()));
        // The straight edges belong to the body.
        EXPECT_TRUE(shape.contains(QPoint(all.center().x(), 0)));
        EXPECT_TRUE(shape.contains(QPoint(0, all.center().y())));
        EXPECT_TRUE(shape.contains(hosts.Calc()->Bu(0)->geometry().center()));
    }
    hosts.switchNow(HostWindow::Kind::Float);
    EXPECT_TRUE(hosts.WApp()->mask().isEmpty());
}

TEST_F(HostTest, TheCloseBoxStartsTheQuitAndKeepsTheWindow) {
    open();
    HostWindow* host = hosts.WApp();
    // The application starts its quit sequence at each request.
    int requests = 0;
    QObject::connect(host, &HostWindow::quitRequested, [&requests] { ++requests; });

    t->setFlag(Flags::Speech, false);
    EXPECT_FALSE(host->close());
    EXPECT_TRUE(host->isVisible());
    EXPECT_FALSE(said(QStringLiteral("Closing Calculator")));
    t->setFlag(Flags::Speech, true);
    EXPECT_FALSE(host->close());
    ASSERT_FALSE(t.speech->said.empty());
    EXPECT_EQ(t.speech->said.back(), std::make_pair(QStringLiteral("Closing Calculator"), false));
    EXPECT_EQ(requests, 2);

    quitting = true;
    EXPECT_TRUE(host->close());
}

TEST_F(HostTest, AViewSwitchKeepsTheCalculatorGoing) {
    int quits = 0;
    t->setFlag(Flags::Printer, true);
    t->setFlag(Flags::Speech, true);
    t.settings.WCoord = {140, 160};
    t->calc.Stack[X] = Cell::number(42);
    t->calc.MREG[5] = Cell::number(7);
    t->tape.append(QStringLiteral("42.0000"), QStringLiteral("***"));
    open();
    // A program running on its timer (its ticks counted here).
    int ticks = 0;
    t->sim.bRun = true;
    t->sim.TRun->action = [&ticks] { ++ticks; };
    t->sim.TRun->start(10, Timer::Mode::Multiple);
    const QPointer<HostWindow> old = hosts.WApp();
    QObject::connect(old.data(), &HostWindow::quitRequested, [&quits] { ++quits; });

    hosts.SwitchView(HostWindow::Kind::Float);
    t.clock->advance(99);
    EXPECT_EQ(hosts.WApp(), old.data());  // not before 100 ms
    t.clock->advance(1);

    EXPECT_TRUE(old.isNull());
    HostWindow* host = hosts.WApp();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->kind(), HostWindow::Kind::Float);
    EXPECT_EQ(host->geometry().topLeft(), QPoint(140, 160));
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](QWidget* w) { return qobject_cast<HostWindow*>(w) != nullptr; }),
              1);
    EXPECT_EQ(t->calc.Stack[X], Cell::number(42));
    EXPECT_EQ(t->calc.MREG[5], Cell::number(7));
    EXPECT_EQ(hosts.Calc()->cPaperTape()->lbTape()->model()->rowCount(), 1);
    EXPECT_EQ(t->tape.rowCount(), 1);
    EXPECT_TRUE(t->sim.bRun);
    const int before = ticks;
    t.clock->advance(50);
    EXPECT_EQ(ticks, before + 5);
    EXPECT_EQ(quits, 0);  // the switch started no quit
    EXPECT_FALSE(t->flag(Flags::WindowSwitch));
    EXPECT_FALSE(said(QStringLiteral("Closing Calculator")));
    EXPECT_EQ(t.speech->said.back(),
              std::make_pair(QStringLiteral("Set Global Foating Window"), true));
    EXPECT_EQ(hosts.Calc()->ButDownNumber(), -1);
    EXPECT_EQ(t->view(), hosts.Calc());
}

TEST_F(HostTest, EachKindHasItsSpokenText) {
    open();
    t->setFlag(Flags::Speech, true);
    const struct {
        int W;
        const char* text;
    } cases[] = {
        {2, "Set No Frame Window"}, {0, "Set Normal Window"}, {1, "Set Global Foating Window"}};
    for (const auto& c : cases) {
        t.speech->said.clear();
        hosts.SwitchView(HostWindow::Kind(c.W));
        t.clock->advance(100);
        ASSERT_EQ(t.speech->said.size(), 1u) << c.W;
        EXPECT_EQ(t.speech->said[0], std::make_pair(QString::fromLatin1(c.text), true));
    }
    t->setFlag(Flags::Speech, false);
    t.speech->said.clear();
    hosts.SwitchView(HostWindow::Kind::Box);
    t.clock->advance(100);
    EXPECT_TRUE(t.speech->said.empty());
}

TEST_F(HostTest, AMenuBarStandsAboveTheFaceAndGoesWithItsWindow) {
    t->sim.Scale = 75;
    // A new host is dressed before it shows.
    std::vector<bool> visibleWhenCreated;
    QObject::connect(&hosts, &HostManager::hostCreated, [&](HostWindow* host) {
        visibleWhenCreated.push_back(host->isVisible());
        if (host->kind() != HostWindow::Kind::Main) return;
        auto* bar = new QMenuBar;
        bar->addMenu(QStringLiteral("File"));
        host->setMenuBar(bar);
    });
    open();
    hosts.switchNow(HostWindow::Kind::Float);
    EXPECT_EQ(visibleWhenCreated, std::vector<bool>({false, false}));
    EXPECT_EQ(hosts.WApp()->menuBar(), nullptr);
    EXPECT_EQ(hosts.WApp()->faceTop(), 0);
    const QImage bare = hosts.WApp()->grab().toImage();

    hosts.switchNow(HostWindow::Kind::Main);
    HostWindow* host = hosts.WApp();
    const QPointer<QMenuBar> bar = host->menuBar();
    ASSERT_FALSE(bar.isNull());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
    const int top = host->faceTop();
    EXPECT_GT(top, 0);
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 307, top));
    EXPECT_EQ(hosts.Calc()->geometry(), QRect(0, top, 307, 562));
    EXPECT_EQ(host->size(), QSize(307, 562 + top));
    // Below the bar the window looks exactly as one without a bar.
    EXPECT_EQ(host->grab(QRect(0, top, 307, 562)).toImage().convertToFormat(bare.format()), bare);

    // A refit keeps the bar and fits around it.
    t->sim.Scale = 100;
    hosts.refit();
    EXPECT_EQ(host->menuBar(), bar.data());
    EXPECT_EQ(bar->width(), 410);
    EXPECT_EQ(host->size(), QSize(410, 750 + top));

    hosts.switchNow(HostWindow::Kind::Box);
    EXPECT_TRUE(bar.isNull());
}
