/*
 * Holds a picture and an optional line of text, repaints when the picture changes, and reports
 * text changes to assistive technology.
 */
#include "face/FaceCanvas.h"

#include <QAccessible>
#include <QPainter>

FaceCanvas::FaceCanvas(const QString& name, int index, QWidget* parent)
    : QWidget(parent), index_(index) {
    setObjectName(name);
    if (index >= 0) setProperty("index", index);
    setFocusPolicy(Qt::NoFocus);
}

void FaceCanvas::setPicture(QPixmap picture) {
    // Equal cache keys mean the same pixels, so no repaint is due; a null picture always goes
    // through.
    if (picture.cacheKey() == picture_.cacheKey() && !picture.isNull()) return;
    picture_ = std::move(picture);
    update();
}

void FaceCanvas::setText(const QString& text) {
    // An empty first text still differs from no value, so it makes this a canvas with text.
    if (text_ == text) return;
    const QString before = text_.value_or(QString());
    text_ = text;
    // Asked only while someone listens: asking makes the accessible object.
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changed(this, 0, before, text);
        QAccessible::updateAccessibility(&changed);
    }
}

void FaceCanvas::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}
