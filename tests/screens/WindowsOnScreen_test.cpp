#include "controls/ScreenFit.h"
#include "core/Flags.h"
#include "editor/WEditors.h"
#include "keyequiv/Wkeys.h"
#include "keyequiv/WkeysKey.h"
#include "memview/WMemory.h"
#include "printer/WPrinting.h"
#include "shell/StartedApp.h"
#include "shell/WAbout.h"
#include "shell/WPref.h"
#include "support/AccessibleEvents.h"
#include "support/TestMachine.h"
#include "windows/host/HostManager.h"

#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <ostream>

namespace {

QScreen* screenNamed(const char* name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name)) return s;
    return nullptr;
}

template <class Window>
Window* openWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(w); window && window->isVisible()) return window;
    return nullptr;
}

void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::string text(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// The frame of a window that shows (its content with the frame the window
// system reports around it) lies whole on the available area of `screen`.
void expectOnScreen(const QWidget* w, const QScreen* screen, const char* what) {
    ASSERT_NE(w, nullptr) << what;
    EXPECT_TRUE(w->isVisible()) << what;
    const QRect frame = w->frameGeometry();
    const QRect area = screen->availableGeometry();
    EXPECT_TRUE(area.contains(frame)) << what << ": frame " << text(frame) << " on " << text(area);
}

struct ScreenCase {
    const char* screen;
    bool tape;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.screen << (c.tape ? " with the tape" : " without the tape");
}

struct WindowsOnScreenTest : StartedApp, ::testing::WithParamInterface<ScreenCase> {
    QScreen* screen = nullptr;

    // The calculator on the case's screen, at its top left, tape shown or
    // hidden; the face fitted to the screen as the commands fit it.
    void putCalculator() {
        const ScreenCase& c = GetParam();
        screen = screenNamed(c.screen);
        ASSERT_NE(screen, nullptr) << c.screen;
        const QRect area = screen->availableGeometry();
        host()->setGeometry(QRect(area.topLeft() + QPoint(20, 40), host()->size()));
        if (m().flag(Flags::Printer) != c.tape) choose(MenuId::MViewPrinter);
        app->hosts().refit();
        ASSERT_EQ(host()->screen(), screen);
    }
};

}  // namespace

// Every window opens with its whole frame on its screen: the calculator's
// screen, the main screen for the key equivalences, whose keys all scroll
// into sight there. On 800 × 600 points and less the memory viewer finds no
// room beside the calculator and is moved inside, and the editor is smaller
// than its controls, which scroll.
TEST_P(WindowsOnScreenTest, EveryWindowOpensWithItsFrameOnItsScreen) {
    putCalculator();
    const bool roomy = screen->availableGeometry().width() >= 1600;
    expectOnScreen(host(), screen, "the calculator");

    choose(MenuId::MViewRegisters);
    WMemory* viewer = app->openViewer();
    expectOnScreen(viewer, screen, "the memory viewer");
    if (roomy) {
        EXPECT_EQ(viewer->geometry().marginsAdded(ScreenFit::frameOf(*viewer, host())).left(),
                  host()->geometry().marginsAdded(host()->frameAllowance()).right() + 1)
            << "beside the calculator";
        EXPECT_EQ(viewer->geometry().top(), host()->geometry().top());
    }
    choose(MenuId::MViewRegisters);
    settle();

    WEditors* editor = app->showEditor(1);
    expectOnScreen(editor, screen, "the editor");
    EXPECT_EQ(editor->size().width() < WEditors::kSize.width(), !roomy);
    editor->close();
    settle();

    choose(MenuId::MEditPref);
    WPref* pref = openWindow<WPref>();
    expectOnScreen(pref, screen, "the preferences");
    pref->beKeys_Action();
    Wkeys* keys = pref->keysWindow();
    expectOnScreen(keys, QGuiApplication::primaryScreen(), "the key equivalences");
    auto* page = keys->findChild<QScrollArea*>();
    ASSERT_NE(page, nullptr);
    for (int key : {0, 20, 32}) {
        page->ensureWidgetVisible(keys->k(key));
        const QRect at(keys->k(key)->mapTo(keys, QPoint()), keys->k(key)->size());
        EXPECT_TRUE(keys->rect().contains(at)) << "key " << key << " at " << text(at);
    }
    keys->close();
    pref->buCancel_Action();
    settle();

    choose(MenuId::MEditAbout);
    WAbout* about = openWindow<WAbout>();
    expectOnScreen(about, screen, "About");
    about->close();
    settle();

    for (PrintingMode mode : {PrintingMode::Print, PrintingMode::Export}) {
        WPrinting printing(m(), app->settings(), resources, mode, host());
        printing.show();
        expectOnScreen(&printing, screen,
                       mode == PrintingMode::Print ? "the print window" : "the export window");
    }
}

INSTANTIATE_TEST_SUITE_P(RatiosAndTape, WindowsOnScreenTest,
                         ::testing::Values(ScreenCase{"Small", false}, ScreenCase{"Small", true},
                                           ScreenCase{"Single", false}, ScreenCase{"Single", true},
                                           ScreenCase{"Double", false},
                                           ScreenCase{"Double", true}));

// Places saved on a larger screen, whose corner alone is still on this one,
// bring the calculator and the memory viewer back whole on the screen.
TEST(SavedPlaces, WindowsSavedPartlyOffTheScreenComeBackOnIt) {
    for (const char* name : {"Single", "Double"}) {
        SCOPED_TRACE(name);
        QScreen* screen = screenNamed(name);
        ASSERT_NE(screen, nullptr);
        const QRect area = screen->availableGeometry();
        FaceResources resources;
        TestMachine t;
        t->setFlag(Flags::Printer, true);
        t.settings.WCoord = {area.right() - 40,
                             area.bottom() - 40,
                             area.right() - 60,
                             area.bottom() - 60,
                             1200,
                             1400};
        HostManager hosts{*t, t.settings, resources, [] { return false; }};
        hosts.open();
        expectOnScreen(hosts.WApp(), screen, "the calculator");

        WMemory viewer(*t, t.settings, resources);
        viewer.show();
        expectOnScreen(&viewer, screen, "the memory viewer");
        EXPECT_GE(viewer.width(), viewer.minimumWidth());
    }
}

// A window placed with a frame smaller than the one the window system then
// gives it (a resizable window's thicker border) is moved inside its screen
// once it shows with that frame.
TEST(SavedPlaces, AWindowIsMovedInsideOnceItsOwnFrameIsKnown) {
    const QRect area = screenNamed("Single")->availableGeometry();
    QWidget window;
    ScreenFit::keepInsideWhenFramed(window);
    // Flush with the bottom right corner, no room left for a frame.
    window.setGeometry(QRect(area.bottomRight() - QPoint(299, 199), QSize(300, 200)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QMargins frame = window.windowHandle()->frameMargins();
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(window.geometry().marginsAdded(frame).bottomRight(), area.bottomRight());
    EXPECT_EQ(window.size(), QSize(300, 200));
}

// At a pixel ratio other than 1 a window's place on the screen is read
// through its native window (screen readers' extents, mapToGlobal). Where
// the window system reports a place the widget never took (under X, one
// from before the window manager moved its frame), the window puts its own
// place back when it is exposed, so that what is read is where it is drawn,
// and tells a screen reader the place changed.
TEST(SavedPlaces, AWindowExposedWithAStalePlaceReadsWhereItStands) {
    QScreen* screen = screenNamed("Double");
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    QWidget window;
    window.setScreen(screen);
    ScreenFit::keepInsideWhenFramed(window);
    window.setGeometry(QRect(area.topLeft() + QPoint(100, 120), QSize(300, 200)));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect placed = window.geometry();
    ASSERT_EQ(window.mapToGlobal(QPoint(0, 0)), placed.topLeft());

    // The native window told a place of its own while the widget stays:
    // nothing is delivered between the two lines.
    QWindow* handle = window.windowHandle();
    handle->setGeometry(QRect(area.topLeft(), placed.size()));
    ASSERT_NE(window.mapToGlobal(QPoint(0, 0)), placed.topLeft());
    AccessibleEvents events;
    QExposeEvent exposed(QRegion(QRect(QPoint(0, 0), placed.size())));
    QCoreApplication::sendEvent(handle, &exposed);

    EXPECT_EQ(window.mapToGlobal(QPoint(0, 0)), placed.topLeft());
    EXPECT_EQ(handle->geometry(), placed);
    EXPECT_EQ(events.about(&window, QAccessible::LocationChanged).size(), 1u);
}
