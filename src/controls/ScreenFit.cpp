#include "controls/ScreenFit.h"

#include "controls/WindowPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace ScreenFit {

namespace {

// The frame the window system reported for a window that shows; null while
// it has not told (before the window manager took the window in).
QMargins shownFrame(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (!handle || !window.isVisible()) return {};
    return handle->frameMargins();
}

bool frameless(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

QRect areaOf(const QScreen* screen) {
    return screen ? screen->availableGeometry() : QRect();
}

// Content at `content`, its frame moved to `frame`'s place.
QRect contentOf(const QRect& frame, const QMargins& margins, const QSize& size) {
    return QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), size);
}

// Places its window at every show it is told of: the Show event comes
// before the window system maps the window.
class CentreOnShow : public QObject {
  public:
    explicit CentreOnShow(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            const QWidget* parent = window_.parentWidget();
            centreOver(window_, parent ? parent->window() : nullptr);
        }
        return false;
    }

  private:
    QWidget& window_;
};

}  // namespace

QMargins frameOf(const QWidget& window, const QWidget* reference) {
    if (frameless(window)) return {};
    if (const QMargins own = shownFrame(window); !own.isNull()) return own;
    if (reference && !frameless(*reference))
        if (const QMargins other = shownFrame(*reference); !other.isNull()) return other;
    return kAssumedFrame;
}

QScreen* screenAt(const QPoint& point) {
    if (QScreen* on = QGuiApplication::screenAt(point)) return on;
    return QGuiApplication::primaryScreen();
}

QSize room(const QRect& area, const QMargins& frame) {
    return {std::max(0, area.width() - frame.left() - frame.right()),
            std::max(0, area.height() - frame.top() - frame.bottom())};
}

void moveInside(QWidget& window, const QRect& content, const QWidget* reference) {
    const QRect area = areaOf(screenAt(content.topLeft()));
    if (area.isEmpty()) {
        window.setGeometry(content);
        return;
    }
    const QMargins frame = frameOf(window, reference);
    const QRect placed = WindowPlace::inside(content.marginsAdded(frame), area);
    window.setGeometry(contentOf(placed, frame, content.size()));
}

void placeBeside(QWidget& window, const QWidget& anchor) {
    const QRect area = areaOf(anchor.screen());
    const QMargins frame = frameOf(window, &anchor);
    const QRect outer = window.geometry().marginsAdded(frame);
    const QRect anchorFrame = anchor.geometry().marginsAdded(frameOf(anchor));
    const QRect placed =
        area.isEmpty() ? QRect(QPoint(anchorFrame.right() + 1, anchorFrame.top()), outer.size())
                       : WindowPlace::beside(outer, anchorFrame, area);
    window.setGeometry(contentOf(placed, frame, window.size()));
}

void centreOver(QWidget& window, const QWidget* over) {
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const QRect area = areaOf(screen);
    const QMargins frame = frameOf(window, over);
    QRect outer = window.geometry().marginsAdded(frame);
    const QRect centre =
        over ? over->window()->geometry().marginsAdded(frameOf(*over->window())) : area;
    outer.moveCenter(centre.center());
    if (!area.isEmpty()) outer = WindowPlace::inside(outer, area);
    window.setGeometry(contentOf(outer, frame, window.size()));
}

void centreWhenShown(QWidget& window) {
    new CentreOnShow(window);
}

}  // namespace ScreenFit
