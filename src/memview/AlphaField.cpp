#include "memview/AlphaField.h"

#include "controls/CommandGate.h"
#include "controls/ElidedFieldAccessible.h"
#include "memview/ViewerRowsAccessible.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The field as a read-only text whose press action clicks it. Qt's own
// object for a line edit offers no action but the focus, so a screen reader
// could read the register but not recall, store, swap or clear it.
class AlphaFieldAccessible : public ElidedFieldAccessible {
  public:
    explicit AlphaFieldAccessible(AlphaField* field) : ElidedFieldAccessible(field) {}

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (field()->isEnabled()) names.prepend(pressAction());
        return names;
    }
    // Refused while a modal window stands over the viewer, as the mouse's
    // click is.
    void doAction(const QString& name) override {
        if (name != pressAction()) return QAccessibleWidget::doAction(name);
        if (!field()->isEnabled() || !CommandGate::open(*field())) return;
        // A click gives the field the keyboard, its window in front.
        ViewerRowsAccessible::takeKeyboard(*field());
        field()->click();
    }

    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    int offsetAtPoint(const QPoint& point) const override {
        return field()->cursorPositionAt(field()->mapFromGlobal(point));
    }

  private:
    AlphaField* field() const { return static_cast<AlphaField*>(widget()); }
};

QAccessibleInterface* alphaFieldFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("AlphaField"))
        return new AlphaFieldAccessible(static_cast<AlphaField*>(object));
    return nullptr;
}

}  // namespace

AlphaField::AlphaField(QWidget* parent) : ElidedField(parent) {
    // Qt keeps the factory for the whole run; one registration is enough.
    static const bool accessible = (QAccessible::installFactory(alphaFieldFactory), true);
    Q_UNUSED(accessible);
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
            click();
            return;
        default:
            ElidedField::keyPressEvent(event);
    }
}

void AlphaField::click() {
    emit mouseDown();
    emit mouseUp();
}
