#include "controls/EditMenu.h"

#include "controls/EditCommandTarget.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace EditMenu {

QString caption(QStringView name) {
    if (name == kCut) return QStringLiteral("Cut");
    if (name == kCopy) return QStringLiteral("Copy");
    if (name == kPaste) return QStringLiteral("Paste");
    if (name == kClear) return QStringLiteral("Clear");
    if (name == kSelectAll) return QStringLiteral("Select All");
    return name.toString();
}

QStringView commandOfKey(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Cut)) return kCut;
    if (event->matches(QKeySequence::Copy)) return kCopy;
    if (event->matches(QKeySequence::Paste)) return kPaste;
    if (event->matches(QKeySequence::SelectAll)) return kSelectAll;
    return {};
}

bool claimShortcut(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride ||
        commandOfKey(static_cast<QKeyEvent*>(event)).isEmpty())
        return false;
    event->accept();
    return true;
}

void focusOnHover(QWidget* control) {
    if (!control->window()->isActiveWindow()) return;
    QWidget* focus = QApplication::focusWidget();
    if (focus != control && !control->isAncestorOf(focus)) control->setFocus(Qt::MouseFocusReason);
}

bool runKey(EditCommandTarget& target, const QKeyEvent* event) {
    const QStringView name = commandOfKey(event);
    if (name.isEmpty()) return false;
    if (target.enabled(name).value_or(false)) target.handleCommand(name);
    return true;
}

namespace {

QKeySequence shortcutOf(QStringView name) {
    if (name == kCut) return QKeySequence::Cut;
    if (name == kCopy) return QKeySequence::Copy;
    if (name == kPaste) return QKeySequence::Paste;
    if (name == kSelectAll) return QKeySequence::SelectAll;
    return {};
}

}  // namespace

QMenu* build(QWidget* parent, const QList<QStringView>& names, EditCommandTarget& target) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QStringView name : names) {
        if (name == kSeparator) {
            menu->addSeparator();
            continue;
        }
        QAction* a = menu->addAction(caption(name));
        a->setObjectName(name.toString());
        // The key is shown as a hint; the control's own key handling runs it.
        a->setShortcut(shortcutOf(name));
        a->setShortcutContext(Qt::WidgetShortcut);
        a->setEnabled(target.enabled(name).value_or(false));
        // The menu may outlive the press that made it; the action lives as
        // long as the menu, and the menu no longer than its parent control.
        QObject::connect(a, &QAction::triggered, menu,
                         [&target, n = name.toString()] { target.handleCommand(n); });
    }
    return menu;
}

EditCommandTarget* targetOf(QWidget* focus) {
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (auto* t = dynamic_cast<EditCommandTarget*>(w)) return t;
        if (w->isWindow()) break;
    }
    return nullptr;
}

}  // namespace EditMenu

void EditCommandTarget::enableMenuItems(MenuItems& items) {
    using namespace EditMenu;
    for (QStringView name : {kCut, kCopy, kPaste, kClear, kSelectAll})
        if (const std::optional<bool> on = enabled(name)) items.setEnabled(name, *on);
}
