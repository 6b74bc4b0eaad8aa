#include "face/FaceAccessibility.h"

#include "face/FaceCanvas.h"
#include "face/Teclas.h"

#include <QAccessibleWidget>

namespace {

class KeyAccessible : public QAccessibleWidget {
  public:
    explicit KeyAccessible(Teclas* key) : QAccessibleWidget(key, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction()) static_cast<Teclas*>(widget())->click();
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = static_cast<Teclas*>(widget())->isDown();
        return s;
    }
};

class CanvasAccessible : public QAccessibleWidget {
  public:
    explicit CanvasAccessible(FaceCanvas* canvas)
        : QAccessibleWidget(canvas, QAccessible::StaticText) {}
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
