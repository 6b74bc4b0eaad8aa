/*
 * Keeps an action's menu id in a dynamic property.
 */
#include "controls/MenuAction.h"

#include <QAction>
#include <QVariant>

namespace MenuAction {

namespace {

constexpr const char* kId = "menuId";

}  // namespace

void mark(QAction* a, MenuId id) {
    a->setObjectName(MenuIds::name(id));
    a->setProperty(kId, int(id));
}

std::optional<MenuId> idOf(const QAction* a) {
    const QVariant id = a->property(kId);
    // A property never set reads as invalid, which keeps id 0 apart from none.
    if (!id.isValid()) return std::nullopt;
    return MenuId(id.toInt());
}

}  // namespace MenuAction
