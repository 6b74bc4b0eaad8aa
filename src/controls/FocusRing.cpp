/*
 * Paints a highlight band around a control as a separate sibling widget. Focus changes in the
 * application and the control's own move, resize, show and hide events all end in follow(), which
 * works out place, stacking and visibility afresh each time. The event filter only watches, so the
 * control still gets its events.
 */
#include "controls/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

FocusRing::FocusRing(QWidget* control, std::function<QRect()> area)
    : QWidget(control->parentWidget()), control_(control), area_(std::move(area)) {
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    control->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FocusRing::follow);
    // A control that has the focus already brings no focus change, so the first state is taken
    // here.
    follow();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                follow();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::follow() {
    QWidget* focus = QApplication::focusWidget();
    const bool shown = control_ && control_->isVisible() && focus &&
                       (focus == control_ || control_->isAncestorOf(focus));
    if (shown) {
        const QRect around = area_ ? area_() : control_->geometry();
        // A control at 10,10 of 100 by 20 gets a ring at 8,8 of 104 by 24.
        setGeometry(around.adjusted(-kWidth, -kWidth, kWidth, kWidth));
        // Only its band is painted: over the area's controls it hides none.
        if (area_)
            raise();
        else
            stackUnder(control_);
    }
    setVisible(shown);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor ring = palette().color(QPalette::Highlight);
    const QRect r = rect();
    // The band around the control only: the control covers the rest.
    p.fillRect(QRect(r.left(), r.top(), r.width(), kWidth), ring);
    // bottom() is the last row inside the rectangle: for a height of 24 it is 23, and the band
    // fills rows 22 and 23.
    p.fillRect(QRect(r.left(), r.bottom() - kWidth + 1, r.width(), kWidth), ring);
    p.fillRect(QRect(r.left(), r.top(), kWidth, r.height()), ring);
    p.fillRect(QRect(r.right() - kWidth + 1, r.top(), kWidth, r.height()), ring);
}
