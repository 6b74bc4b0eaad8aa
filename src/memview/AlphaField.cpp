#include "memview/AlphaField.h"

#include <QKeyEvent>
#include <QMouseEvent>

AlphaField::AlphaField(QWidget* parent) : ElidedField(parent) {
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(163, 176, 149));
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
}

void AlphaField::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    pressed_ = true;
    emit mouseDown();
}

void AlphaField::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void AlphaField::mouseMoveEvent(QMouseEvent* event) {
    // No text selection by dragging.
    event->accept();
}

void AlphaField::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || !pressed_) return;
    pressed_ = false;
    emit mouseUp();
}

void AlphaField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            event->accept();
            emit mouseDown();
            emit mouseUp();
            return;
        default:
            ElidedField::keyPressEvent(event);
    }
}
