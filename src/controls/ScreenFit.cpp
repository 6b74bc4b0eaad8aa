#include "controls/ScreenFit.h"

#include "controls/WindowPlace.h"

#include <QAccessible>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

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

// The geometry of content of the given size whose frame, `margins` around
// it, stands at `frame`.
QRect contentOf(const QRect& frame, const QMargins& margins, const QSize& size) {
    return QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), size);
}

// Watches a window's shows: centres it before the window system maps it
// (the Show event comes first) where asked, and at the first exposure after,
// when the window manager has framed it, puts its frame where it was placed
// with another (placedWith) and moves it inside its screen.
class ShowWatch : public QObject {
  public:
    ShowWatch(QWidget& window, bool centre, std::function<void(const QRect&)> move = {})
        : QObject(&window), window_(window), centre_(centre), move_(std::move(move)) {
        window.installEventFilter(this);
    }

    // The window was placed by its frame, taken to be `frame` while its own
    // is not known (a frameless calculator gives it none to go by); its frame's
    // right edge holds the place where it stands on the left of another window.
    void placedWith(const QMargins& frame, bool byRightEdge) {
        placedWith_ = frame;
        byRightEdge_ = byRightEdge;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
            if (centre_) {
                const QWidget* parent = window_.parentWidget();
                centreOver(window_, parent ? parent->window() : nullptr);
            }
            // The native window exists once the widget shows; it is made
            // anew after a re-creation, hence watched from each show.
            if (QWindow* handle = window_.windowHandle(); handle && handle != handle_) {
                if (handle_) handle_->removeEventFilter(this);
                handle_ = handle;
                handle->installEventFilter(this);
            }
            framed_ = false;
        } else if (watched == handle_ && event->type() == QEvent::Expose && handle_->isExposed()) {
            keepOwnPlace();
            if (framed_) return false;
            framed_ = true;
            const QMargins own = shownFrame(window_);
            if (!own.isNull()) {
                QRect content = window_.geometry();
                // A frame narrower than the one taken would leave a gap
                // between a window put on the left and the one it was put
                // beside: that side's edge is the one to keep.
                if (placedWith_)
                    content.translate(byRightEdge_ ? placedWith_->right() - own.right()
                                                   : own.left() - placedWith_->left(),
                                      own.top() - placedWith_->top());
                if (move_)
                    move_(content);
                else
                    moveInside(window_, content);
            }
            placedWith_.reset();
        }
        return false;
    }

  private:
    // Under X, Qt can take the native window's place from a configure notice
    // the window manager sent while framing it (its frame's corner before it
    // moved the frame), with no move told to the widget, which stays where
    // the window is drawn. At a scale factor other than 1 the place is read
    // through the native window (screen readers' extents, mapToGlobal): it
    // would tell that old place for as long as the window shows. The widget's
    // place is sent again, the window system already has it there, and a
    // reader that asked meanwhile is told the place changed.
    void keepOwnPlace() {
        if (!window_.isVisible() || handle_->geometry() == window_.geometry()) return;
        handle_->setGeometry(window_.geometry());
        QAccessibleEvent moved(&window_, QAccessible::LocationChanged);
        QAccessible::updateAccessibility(&moved);
    }

    QWidget& window_;
    bool centre_;
    std::function<void(const QRect&)> move_;
    QPointer<QWindow> handle_;
    bool framed_ = true;
    std::optional<QMargins> placedWith_;
    bool byRightEdge_ = false;
};

// A window that does not show yet is placed with a frame taken from another
// window, or assumed: its watch puts its own frame there once known.
void notePlacedWith(QWidget& window, const QMargins& frame, bool byRightEdge) {
    if (!shownFrame(window).isNull()) return;
    for (QObject* child : window.children())
        if (auto* watch = dynamic_cast<ShowWatch*>(child)) watch->placedWith(frame, byRightEdge);
}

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

QSize fitted(const QWidget& window, QSize size, const QScreen* screen, const QWidget* reference) {
    if (screen)
        size = size.boundedTo(room(screen->availableGeometry(), frameOf(window, reference)));
    return size.expandedTo(window.minimumSize());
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

QRect outerOf(const QWidget& window, const QWidget* reference) {
    return window.geometry().marginsAdded(frameOf(window, reference));
}

void placeBeside(QWidget& window, const QWidget& anchor, bool leftFirst) {
    const QRect area = areaOf(anchor.screen());
    const QMargins frame = frameOf(window, &anchor);
    const QRect outer = window.geometry().marginsAdded(frame);
    const QRect anchorFrame = outerOf(anchor);
    const int x = leftFirst ? anchorFrame.left() - outer.width() : anchorFrame.right() + 1;
    const QRect placed = area.isEmpty() ? QRect(QPoint(x, anchorFrame.top()), outer.size())
                                        : WindowPlace::beside(outer, anchorFrame, area, leftFirst);
    window.setGeometry(contentOf(placed, frame, window.size()));
    notePlacedWith(window, frame, placed.right() < anchorFrame.left());
}

void keepBeside(QWidget& window, QWidget& anchor, const QRect& anchorBefore) {
    // Window managers' borders differ by a few pixels from one window to
    // another.
    constexpr int slack = 8;
    const QRect now = outerOf(anchor);
    const QRect frame = outerOf(window, &anchor);
    if (now == anchorBefore || !WindowPlace::touches(frame, anchorBefore, slack)) return;
    const QRect area = areaOf(anchor.screen());
    const bool right = frame.center().x() > anchorBefore.center().x();
    if (!area.isEmpty()) {
        const QRect moved = WindowPlace::roomBeside(now, frame.width(), area, right);
        if (moved != now) anchor.move(anchor.pos() + moved.topLeft() - now.topLeft());
    }
    placeBeside(window, anchor, !right);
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

void centreOn(QWidget& window, const QRect& frame) {
    const QRect area = areaOf(screenAt(frame.center()));
    const QMargins margins = frameOf(window);
    QRect outer = window.geometry().marginsAdded(margins);
    outer.moveCenter(frame.center());
    if (!area.isEmpty()) outer = WindowPlace::inside(outer, area);
    window.setGeometry(contentOf(outer, margins, window.size()));
}

void centreWhenShown(QWidget& window) {
    new ShowWatch(window, true);
}

void keepInsideWhenFramed(QWidget& window, std::function<void(const QRect& content)> move) {
    new ShowWatch(window, false, std::move(move));
}

}  // namespace ScreenFit
