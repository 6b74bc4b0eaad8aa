#include "face/FaceAccessibility.h"

#include "controls/CommandGate.h"
#include "controls/ReadOnlyTextInterface.h"
#include "face/CalculatorFace.h"
#include "face/FaceCanvas.h"
#include "face/Teclas.h"

#include <QAccessibleWidget>

namespace {

// The keys and strips are named as they are asked, where no screen reader
// listened to the changes since they were last named.
void nameWhenAsked(const QObject* object, QAccessible::Text t) {
    if (t != QAccessible::Name && t != QAccessible::Description) return;
    if (const auto* widget = qobject_cast<const QWidget*>(object))
        if (auto* face = qobject_cast<CalculatorFace*>(widget->parentWidget()))
            face->updateKeyNames();
}

class KeyAccessible : public QAccessibleWidget {
  public:
    explicit KeyAccessible(Teclas* key) : QAccessibleWidget(key, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        nameWhenAsked(object(), t);
        return QAccessibleWidget::text(t);
    }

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
class CanvasAccessible : public QAccessibleWidget, public ReadOnlyTextInterface {
  public:
    explicit CanvasAccessible(FaceCanvas* canvas)
        : QAccessibleWidget(canvas, QAccessible::StaticText) {}

    using ReadOnlyTextInterface::text;
    QString text(QAccessible::Text t) const override {
        nameWhenAsked(object(), t);
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface && canvas()->text())
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

  protected:
    QString shownText() const override { return canvas()->text().value_or(QString()); }

  private:
    FaceCanvas* canvas() const { return static_cast<FaceCanvas*>(widget()); }
};

// The face has the keyboard: read as the focus, it says what the display
// shows, and what typing does.
class FaceAccessible : public QAccessibleWidget {
  public:
    explicit FaceAccessible(CalculatorFace* face)
        : QAccessibleWidget(face, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        const auto* face = static_cast<CalculatorFace*>(widget());
        if (t == QAccessible::Name) return face->cDsp()->accessibleName();
        if (t == QAccessible::Description)
            return QStringLiteral("Calculator: the keys typed press its keys");
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* faceFactory(const QString&, QObject* object) {
    if (auto* key = qobject_cast<Teclas*>(object)) return new KeyAccessible(key);
    if (auto* face = qobject_cast<CalculatorFace*>(object)) return new FaceAccessible(face);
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
