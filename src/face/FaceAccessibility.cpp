#include "face/FaceAccessibility.h"

#include "controls/CommandGate.h"
#include "face/FaceCanvas.h"
#include "face/Teclas.h"

#include <QAccessibleWidget>

namespace {

class KeyAccessible : public QAccessibleWidget {
  public:
    explicit KeyAccessible(Teclas* key) : QAccessibleWidget(key, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    // No key acts while a modal window stands over the face (the editor, a
    // question): the press is refused there, as the mouse's is.
    void doAction(const QString& name) override {
        if (name == pressAction() && CommandGate::open(*widget()))
            static_cast<Teclas*>(widget())->click();
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = static_cast<Teclas*>(widget())->isDown();
        return s;
    }
};

// A canvas that holds text (the display) reads as that text too: one object
// for as long as the canvas lives, whose text follows every line shown. It
// is read only, without caret or selection.
class CanvasAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit CanvasAccessible(FaceCanvas* canvas)
        : QAccessibleWidget(canvas, QAccessible::StaticText) {}

    using QAccessibleWidget::text;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && canvas()->text())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int start, int end) const override { return line().mid(start, end - start); }
    int characterCount() const override { return int(line().size()); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}

  private:
    FaceCanvas* canvas() const { return static_cast<FaceCanvas*>(widget()); }
    QString line() const { return canvas()->text().value_or(QString()); }
};

QAccessibleInterface* faceFactory(const QString&, QObject* object) {
    if (auto* key = qobject_cast<Teclas*>(object)) return new KeyAccessible(key);
    // The canvases carry no meta-object of their own.
    if (object && object->isWidgetType())
        if (auto* canvas = dynamic_cast<FaceCanvas*>(object)) return new CanvasAccessible(canvas);
    return nullptr;
}

}  // namespace

namespace FaceAccessibility {

void install() {
    static const bool installed = (QAccessible::installFactory(faceFactory), true);
    (void)installed;
}

}  // namespace FaceAccessibility
