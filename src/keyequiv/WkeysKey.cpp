#include "keyequiv/WkeysKey.h"

#include "controls/CommandGate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

WkeysKey::WkeysKey(int index, QWidget* parent) : QAbstractButton(parent), index_(index) {
    setObjectName(QStringLiteral("k"));
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    // Assistive technology's toggle and press actions (no mouse events)
    // select the key too, unless a question stands over the window; the
    // window's own selecting sets the state quietly.
    CommandGate::toggle(this, this, [this] {
        emit mouseDown(index_);
        emit mouseUp(index_);
    });
}

void WkeysKey::setPictures(QPixmap up, QPixmap down) {
    up_ = std::move(up);
    down_ = std::move(down);
    update();
}

void WkeysKey::setSelected(bool selected) {
    if (selected == isChecked()) return;
    {
        const QSignalBlocker quiet(this);
        setChecked(selected);
    }
    update();
}

void WkeysKey::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, isChecked() ? down_ : up_);
}

// The mouse is handled here rather than by the button: any button selects, and
// the release is reported wherever the pointer is by then.
void WkeysKey::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (claimed_ != Qt::NoButton) return;
    claimed_ = event->button();
    emit mouseDown(index_);
}

void WkeysKey::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != claimed_) return;
    claimed_ = Qt::NoButton;
    emit mouseUp(index_);
}
