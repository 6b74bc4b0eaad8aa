#include "windows/host/HostWindow.h"

#include "core/Flags.h"
#include "core/Machine.h"
#include "core/ShellHooks.h"
#include "engine/Speak.h"
#include "face/CalculatorFace.h"
#include "windows/host/Visibility.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

HostWindow::HostWindow(Machine& m, Kind kind, Qt::WindowFlags flags,
                       std::function<bool()> appQuitting)
    : QWidget(nullptr, flags), m_(m), kind_(kind), appQuitting_(std::move(appQuitting)) {
    setWindowTitle(QString::fromLatin1(kTitle));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(kInitialSize);
    Event_Open();
}

HostWindow::~HostWindow() = default;

void HostWindow::Event_Open() {
    std::array<int, 10>& w = m_.sim.WCoord;
    if (General::Visibility(w[1], w[0])) {
        w[0] = 20;
        w[1] = 50;
    }
    // Positions are those of the window's content, the frame around it
    // being the window system's.
    setGeometry(QRect(QPoint(w[0], w[1]), size()));
}

void HostWindow::embed(CalculatorFace* face) {
    face_ = face;
    face->setParent(this);
    face->move(0, 0);
    face->show();
    setFocusProxy(face);
    face->setFocus();
}

void HostWindow::setBackdrop(const QImage& picture) {
    backdrop_ = QPixmap::fromImage(picture);
    update();
}

void HostWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (backdrop_.isNull()) {
        p.fillRect(rect(), QColor(50, 50, 50));
        return;
    }
    p.drawPixmap(0, 0, backdrop_);
    // Beyond a smaller backdrop (a face being resized) the window stays dark.
    if (backdrop_.width() < width())
        p.fillRect(backdrop_.width(), 0, width() - backdrop_.width(), height(), QColor(50, 50, 50));
    if (backdrop_.height() < height())
        p.fillRect(0, backdrop_.height(), width(), height() - backdrop_.height(),
                   QColor(50, 50, 50));
}

void HostWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    m_.sim.WCoord[0] = geometry().x();
    m_.sim.WCoord[1] = geometry().y();
}

void HostWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->ignore();  // the contextual menu opens instead
        return;
    }
    const QPoint at = event->position().toPoint();
    mx = at.x();
    my = at.y();
    event->accept();
}

void HostWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    const QPoint at = event->position().toPoint();
    QRect g = geometry();
    g.translate(at.x() - mx, at.y() - my);
    setGeometry(g);
}

void HostWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
        m_.sim.bMemView)
        m_.shell().memViewSetVisible(false);
}

bool HostWindow::Event_CancelClose(bool appQuitting) {
    if (appQuitting) return false;
    if (m_.flag(Flags::WindowSwitch)) return false;
    Calculator::Speak(m_, QStringLiteral("Closing Calculator"), false);
    if (Timer* quit = m_.sim.TQuit.get()) {
        quit->setMode(Timer::Mode::Single);
        quit->reset();
    }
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
