#include "windows/host/HostWindow.h"

#include "controls/ScreenFit.h"
#include "controls/WindowAccessible.h"
#include "controls/WindowMenuBar.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/WorkbenchSettings.h"
#include "engine/Speak.h"
#include "face/CalculatorFace.h"
#include "face/FaceShape.h"
#include "windows/host/Visibility.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

HostWindow::HostWindow(Machine& m, WorkbenchSettings& settings, Kind kind, Qt::WindowFlags flags,
                       std::function<bool()> appQuitting)
    : QWidget(nullptr, flags),
      m_(m),
      settings_(settings),
      kind_(kind),
      appQuitting_(std::move(appQuitting)) {
    WindowAccessible::installFor<HostWindow>();
    setWindowTitle(QString::fromLatin1(kTitle));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
    setMaximumSize(kMaxSize, kMaxSize);
    resize(kInitialSize);
    Event_Open();
    ScreenFit::keepInsideWhenFramed(*this, [this](const QRect& content) {
        fitted_.fit(*this, content, [&] { ScreenFit::moveInside(*this, content); });
    });
}

HostWindow::~HostWindow() = default;

void HostWindow::Event_Open() {
    const std::array<int, 10>& w = settings_.WCoord;
    // Positions are those of the window's content, the frame around it
    // being the window system's. A place off the screens at hand is the
    // user's all the same: the window alone opens elsewhere, and the next
    // start on a screen that has the place opens there.
    const QRect asked(QPoint(w[0], w[1]), size());
    const QPoint corner = General::OpeningCorner(w[0], w[1], kDefaultCorner);
    fitted_.fit(*this, asked, [&] { setGeometry(QRect(corner, size())); });
}

void HostWindow::setNotice(const QString& notice) {
    const QString title = QString::fromLatin1(kTitle);
    // Before the name: the face's window is narrow, and the end of a longer
    // title is cut.
    setWindowTitle(notice.isEmpty() ? title : notice + QStringLiteral(" – ") + title);
    if (kind_ != Kind::Box) return;
    if (!notice_) {
        if (notice.isEmpty()) return;
        notice_ = new QLabel(this);
        notice_->setObjectName(QStringLiteral("stNotice"));
        notice_->setAlignment(Qt::AlignCenter);
        // A drag on it drags the window, a contextual click opens the menu.
        notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice_->setStyleSheet(
            QStringLiteral("QLabel { color: rgb(255, 214, 80); background: rgba(0, 0, 0, 160); "
                           "border-radius: 3px; padding: 0px 6px; }"));
    }
    notice_->setText(notice);
    notice_->setVisible(!notice.isEmpty());
    placeNotice();
}

void HostWindow::placeNotice() {
    if (!notice_ || notice_->isHidden() || !face_) return;
    const QRect display = face_->layout().display;
    const int bezel = display.top();
    QFont font = notice_->font();
    font.setBold(true);
    font.setPixelSize(std::max(6, bezel * 3 / 5));
    notice_->setFont(font);
    const QFontMetrics metrics(font);
    const QSize size(std::min(display.width(), metrics.horizontalAdvance(notice_->text()) + 12),
                     std::min(bezel, metrics.height()));
    notice_->setGeometry(QRect(
        QPoint(display.center().x() - size.width() / 2, faceTop() + (bezel - size.height()) / 2),
        size));
    notice_->raise();
}

void HostWindow::embed(CalculatorFace* face) {
    face_ = face;
    face->setParent(this);
    // Pictures a start copied from the cache that no longer match the fonts
    // are drawn anew, as for a screen of another density.
    connect(face, &CalculatorFace::picturesStale, this, [this] {
        if (!face_) return;
        setBackdrop(face_->DrawBackDrop());
        face_->DrawLayOut();
    });
    face->move(0, faceTop());
    face->show();
    placeNotice();
    setFocusProxy(face);
    face->setFocus();
}

void HostWindow::fitFace() {
    if (!face_) return;
    const int top = faceTop();
    if (bar_) bar_->setGeometry(0, 0, face_->width(), top);
    face_->move(0, top);
    setFixedSize(face_->width(), face_->height() + top);
    placeNotice();
}

void HostWindow::setMenuBar(QMenuBar* bar) {
    if (WindowMenuBar::replace(bar_, bar, this)) fitFace();
}

QMenuBar* HostWindow::menuBar() const {
    return bar_.data();
}

int HostWindow::faceTop() const {
    return WindowMenuBar::height(bar_);
}

QMargins HostWindow::frameAllowance() const {
    return ScreenFit::frameOf(*this);
}

QScreen* HostWindow::screenOn() const {
    QScreen* on = QGuiApplication::screenAt(geometry().topLeft());
    return on ? on : screen();
}

QSize HostWindow::faceRoom(int beside) const {
    const QScreen* on = screenOn();
    if (!on) return {kMaxSize, kMaxSize};
    const QMargins frame = frameAllowance();
    const QSize area = on->availableGeometry().size();
    return {area.width() - frame.left() - frame.right() - beside,
            area.height() - frame.top() - frame.bottom() - faceTop()};
}

void HostWindow::keepOnScreen() {
    const QRect asked = geometry();
    fitted_.fit(*this, asked, [&] { ScreenFit::moveInside(*this, asked); });
}

void HostWindow::setBackdrop(QImage picture) {
    if (kind_ == Kind::Box) setMask(FaceShape::outline(picture));
    // Taken over, not copied: the window's largest picture.
    backdrop_ = QPixmap::fromImage(std::move(picture));
    update();
}

void HostWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor dark(50, 50, 50);
    if (backdrop_.isNull()) {
        p.fillRect(rect(), dark);
        return;
    }
    const int top = faceTop();
    p.drawPixmap(0, top, backdrop_);
    // Beyond a smaller backdrop (a face being resized) the window stays dark.
    const QSize shown = backdrop_.deviceIndependentSize().toSize();
    if (shown.width() < width())
        p.fillRect(shown.width(), top, width() - shown.width(), height() - top, dark);
    if (top + shown.height() < height())
        p.fillRect(0, top + shown.height(), width(), height() - top - shown.height(), dark);
}

void HostWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Where the screen at hand put it is not the user's place: the next
    // start, on a larger screen, opens where the user had it.
    if (fitted_.movedByFit(*this)) return;
    settings_.WCoord[0] = geometry().x();
    settings_.WCoord[1] = geometry().y();
    emit placeChanged();
}

void HostWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->ignore();  // the contextual menu opens instead
        return;
    }
    const QPoint at = event->position().toPoint();
    mx = at.x();
    my = at.y();
    dragging_ = event->button() == Qt::LeftButton;
    event->accept();
}

// Only a press this window claimed (on the body, a label or the display)
// drags it; the moves of a press a key took are never a drag, whatever an
// earlier press left in mx and my.
void HostWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
    // The pressed point stays under the pointer. From the pointer's screen
    // position, so that moves reported before the window got to its last
    // place do not add up.
    const QPoint pointer = event->globalPosition().toPoint();
    setGeometry(QRect(pointer - QPoint(mx, my), size()));
}

void HostWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

bool HostWindow::event(QEvent* event) {
    const bool done = QWidget::event(event);
    // A held menu bar measured another height than it held.
    if (event->type() == QEvent::LayoutRequest && face_ && face_->y() != faceTop()) fitFace();
    // The window's native window is made (and made anew) by Qt: each one is
    // followed to the screens it moves to.
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) {
        if (const QWindow* handle = windowHandle())
            connect(handle, &QWindow::screenChanged, this, &HostWindow::redrawForScreen,
                    Qt::UniqueConnection);
    }
    return done;
}

void HostWindow::redrawForScreen() {
    // On a screen of another pixel density, the pictures are drawn anew for
    // it, so that the face stays sharp and no larger than shown.
    if (face_ && face_->pixelRatioChanged()) {
        setBackdrop(face_->DrawBackDrop());
        face_->DrawLayOut();
    }
}

void HostWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
        emit minimized();
}

bool HostWindow::Event_CancelClose(bool appQuitting) {
    if (appQuitting) return false;
    if (m_.flag(Flags::WindowSwitch)) return false;
    Calculator::Speak(m_, QStringLiteral("Closing Calculator"), false);
    emit quitRequested();
    return true;
}

void HostWindow::closeEvent(QCloseEvent* event) {
    if (Event_CancelClose(appQuitting_ && appQuitting_()))
        event->ignore();
    else
        event->accept();
}

void HostWindow::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    emit contextMenuRequested(event->globalPos());
}

CalculatorFace* HostWindow::face() const {
    return face_.data();
}
