#include "face/Teclas.h"

#include "core/KeyTable.h"

#include <QMouseEvent>
#include <QPainter>

Teclas::Teclas(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setObjectName(QStringLiteral("Bu"));
    setProperty("index", index);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int Teclas::KeyCode() const {
    return KeyTable::key(index_).KeyCode;
}

void Teclas::setPictures(QPixmap up, QPixmap down) {
    // Only a change of the picture shown needs a repaint.
    const bool shownChanged =
        down_shown_ ? down.cacheKey() != down_.cacheKey() : up.cacheKey() != up_.cacheKey();
    up_ = std::move(up);
    down_ = std::move(down);
    if (shownChanged) update();
}

void Teclas::click() {
    emit tapped(index_);
}

void Teclas::setDown(bool down) {
    if (down == down_shown_) return;
    down_shown_ = down;
    update();
}

void Teclas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, down_shown_ ? down_ : up_);
}

void Teclas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        event->ignore();  // the host window's contextual menu takes it
        return;
    }
    event->accept();
    if (claimed_ != Qt::NoButton) return;  // a second button during a press
    claimed_ = event->button();
    emit mouseDown(index_);
}

// The key keeps its press: the pointer's moves are its own, never a drag of
// the window.
void Teclas::mouseMoveEvent(QMouseEvent* event) {
    if (claimed_ == Qt::NoButton) {
        event->ignore();
        return;
    }
    event->accept();
}

void Teclas::mouseReleaseEvent(QMouseEvent* event) {
    if (claimed_ == Qt::NoButton || event->button() != claimed_) {
        event->ignore();
        return;
    }
    claimed_ = Qt::NoButton;
    event->accept();
    emit mouseUp(index_);
}

void Teclas::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    emit mouseEnter(index_);
}
