#include "face/FaceAccessibility.h"

#include "controls/CommandGate.h"
#include "controls/ReadOnlyText.h"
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
class CanvasAccessible : public QAccessibleWidget, public ReadOnlyText {
  public:
    explicit CanvasAccessible(FaceCanvas* canvas)
        : QAccessibleWidget(canvas, QAccessible::StaticText) {}

    using QAccessibleWidget::text;
    using ReadOnlyText::text;

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && canvas()->text())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

  protected:
    QString line() const override { return canvas()->text().value_or(QString()); }

  private:
    FaceCanvas* canvas() const { return static_cast<FaceCanvas*>(widget()); }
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
