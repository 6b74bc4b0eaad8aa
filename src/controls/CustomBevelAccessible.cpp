#include "controls/CustomBevelAccessible.h"

#include "controls/CommandGate.h"
#include "controls/CustomBevel.h"

#include <QKeySequence>
#include <QMenu>

#include <typeinfo>

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object) {
    // The button itself: a kind of it without a meta-object of its own (the
    // viewer's mode buttons) reads as its own factory has it.
    if (className == QLatin1String("CustomBevel") && object &&
        typeid(*object) == typeid(CustomBevel))
        return new CustomBevelAccessible(static_cast<CustomBevel*>(object));
    return nullptr;
}

// A caption as read: an ampersand marks the mnemonic, two stand for one.
QString withoutMnemonic(const QString& caption) {
    QString read;
    read.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (++i == caption.size()) break;
        }
        read += caption[i];
    }
    return read;
}

}  // namespace

CustomBevelAccessible::CustomBevelAccessible(CustomBevel* bevel)
    : QAccessibleWidget(bevel, QAccessible::PushButton) {}

void CustomBevelAccessible::install() {
    // Qt keeps the factory for the whole run; one registration is enough.
    static const bool installed = (QAccessible::installFactory(factory), true);
    Q_UNUSED(installed);
}

CustomBevel* CustomBevelAccessible::bevel() const {
    return static_cast<CustomBevel*>(widget());
}

QAccessible::Role CustomBevelAccessible::role() const {
    if (bevel()->menu()) return QAccessible::ButtonMenu;
    if (bevel()->isCheckable())
        return bevel()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    return QAccessible::PushButton;
}

QString CustomBevelAccessible::text(QAccessible::Text t) const {
    QString s;
    if (t == QAccessible::Name) {
        s = bevel()->accessibleName();
        if (s.isEmpty()) s = withoutMnemonic(bevel()->text());
    } else if (t == QAccessible::Accelerator) {
        s = bevel()->isDefault()
                ? QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText)
                : QKeySequence::mnemonic(bevel()->text()).toString(QKeySequence::NativeText);
    }
    return s.isEmpty() ? QAccessibleWidget::text(t) : s;
}

QAccessible::State CustomBevelAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = bevel()->isCheckable();
    s.checked = bevel()->isChecked();
    s.pressed = bevel()->isDown();
    s.defaultButton = bevel()->isDefault();
    s.hasPopup = bevel()->menu() != nullptr;
    return s;
}

QStringList CustomBevelAccessible::actionNames() const {
    QStringList names;
    if (bevel()->isEnabled()) {
        if (bevel()->menu())
            names << showMenuAction();
        else if (bevel()->isCheckable())
            names << toggleAction();
        else
            names << pressAction();
    }
    return names + QAccessibleWidget::actionNames();
}

void CustomBevelAccessible::doAction(const QString& name) {
    if (name != pressAction() && name != showMenuAction() && name != toggleAction())
        return QAccessibleWidget::doAction(name);
    if (!bevel()->isEnabled()) return;
    // A click and a toggle reach the window's gate, which refuses their
    // command and puts the button back; the rows are held back here.
    if (name == toggleAction())
        bevel()->toggle();
    else if (!bevel()->menu())
        bevel()->animateClick();
    else if (CommandGate::open(*bevel()))
        bevel()->showMenu();
}

QStringList CustomBevelAccessible::keyBindingsForAction(const QString& name) const {
    if (name == pressAction()) return {bevel()->shortcut().toString()};
    return {};
}
