/*
 * Describes the pop-up to assistive technology as a combo box with a value, a text, one child list
 * and actions. install() registers the factory, through which Qt creates these objects on demand;
 * choiceChanged() then reports new texts. The value and the text interface both read the current
 * text, never the elided one.
 */
#include "controls/ElidedPopupAccessible.h"

#include "controls/CommandGate.h"
#include "controls/ElidedPopup.h"

#include <QAbstractItemView>

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // Qt also asks with the names of an object's base classes, so a class derived from ElidedPopup
    // without an object of its own gets this one.
    if (className == QLatin1String("ElidedPopup") && object && object->isWidgetType())
        return new ElidedPopupAccessible(static_cast<ElidedPopup*>(object));
    return nullptr;
}

}  // namespace

ElidedPopupAccessible::ElidedPopupAccessible(ElidedPopup* popup)
    : QAccessibleWidget(popup, QAccessible::ComboBox) {}

void ElidedPopupAccessible::install() {
    // Qt keeps the factory for the whole run; one registration is enough.
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

void ElidedPopupAccessible::choiceChanged(ElidedPopup* popup, const QString& before,
                                          const QString& now) {
    // Spares building the event when no assistive technology is listening.
    if (!QAccessible::isActive()) return;
    // Reported as a replacement from position 0: the whole old text goes and the whole new one
    // comes.
    QAccessibleTextUpdateEvent changed(popup, 0, before, now);
    QAccessible::updateAccessibility(&changed);
}

ElidedPopup* ElidedPopupAccessible::popup() const {
    return static_cast<ElidedPopup*>(widget());
}

QString ElidedPopupAccessible::shownText() const {
    return popup()->currentText();
}

QString ElidedPopupAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) return shownText();
    // Without an accessible name the chosen row serves as both name and value.
    if (t == QAccessible::Name && popup()->accessibleName().isEmpty()) return shownText();
    return QAccessibleWidget::text(t);
}

void* ElidedPopupAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

int ElidedPopupAccessible::childCount() const {
    return popup()->view() ? 1 : 0;
}

QAccessibleInterface* ElidedPopupAccessible::child(int index) const {
    QAbstractItemView* list = popup()->view();
    return index == 0 && list ? QAccessible::queryAccessibleInterface(list) : nullptr;
}

int ElidedPopupAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Must agree with child(): the list is index 0, and anything else, null included, is -1.
    return child && popup()->view() && child->object() == popup()->view() ? 0 : -1;
}

QStringList ElidedPopupAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

void ElidedPopupAccessible::doAction(const QString& name) {
    // Both actions do the same toggling; an unknown name is ignored before the gate is asked.
    if (name != showMenuAction() && name != pressAction()) return;
    if (!CommandGate::open(*popup())) return;
    if (popup()->view()->isVisible())
        popup()->hidePopup();
    else
        popup()->showPopup();
}
