#include "shell/MBMain.h"

#include "controls/FittedMenuBar.h"
#include "controls/MenuAccessibility.h"
#include "controls/MenuAction.h"
#include "core/Machine.h"
#include "shell/AppActions.h"
#include "shell/SelectMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace {

using enum MenuIds::Id;

// An entry of a menu: an item, or a separator (none).
using Entry = std::optional<MenuId>;
constexpr Entry kSeparator = std::nullopt;

struct MenuLayout {
    MenuId menu;
    std::vector<Entry> items;
};

// The top level of every contextual menu: submenus named after the bar's
// menus, and separators.
const Entry kContextTop[] = {MenuFile,     MenuEdit,    kSeparator, MenuProgram,
                             MenuOverlays, MenuModules, kSeparator, MenuView};

// What the floating and frameless windows offer of each menu, in their own
// order.
const std::vector<MenuLayout>& fixedSelection() {
    static const std::vector<MenuLayout> selection = {
        {MenuFile,
         {MFileLoadMem, MFileSaveMem, kSeparator, MFileImport, MFileExport, kSeparator, MFilePrint,
          kSeparator, MFileQuit}},
        {MenuEdit,
         {MEditCut, MEditCopy, MEditPaste, MEditClear, kSeparator, MEditReset, MEditPref,
          MEditAbout}},
        {MenuProgram,
         {MPrgEditor, kSeparator, MPrgLoad, MPrgSave, kSeparator, MPrgDelSel, MPrgClearAll,
          kSeparator, MPrgSelect}},
        {MenuOverlays,
         {MOvlEditor, kSeparator, MOvlLoad, MOvlSave, kSeparator, MOvlDelSel, MOvlClrASN,
          MOvlClearAll, kSeparator, MOvlSelect}},
        {MenuModules,
         {MModEditor, kSeparator, MModLoad, MModDelSel, MModClearAll, kSeparator, MModSelect}},
        {MenuView,
         {MViewSmall, MViewNormal, MViewFull, kSeparator, MViewIncrease, MViewDecrease, kSeparator,
          MViewShowKey, MViewLayOut, kSeparator, MViewDefault, MViewFloating, MViewFrame,
          kSeparator, MViewPrinter, MViewRegisters}},
    };
    return selection;
}

// A separator stands only between two items: none first, last or doubled.
void separate(QMenu& menu) {
    const QList<QAction*> items = menu.actions();
    if (!items.isEmpty() && !items.last()->isSeparator()) menu.addSeparator();
}

QAction* findIn(const QMenu& menu, MenuId id, int index) {
    for (QAction* a : menu.actions()) {
        if (MenuAction::idOf(a) == id && AppActions::indexOf(a) == index) return a;
        if (QMenu* sub = a->menu()) {
            if (QAction* found = findIn(*sub, id, index)) return found;
        }
    }
    return nullptr;
}

// A menu of a contextual menu, which shows the bar's items.
class ContextMenu : public QMenu {
  public:
    using QMenu::QMenu;
    ~ContextMenu() override { MenuAccessibility::releaseItems(*this); }
};

// A menu or submenu of the bar with its id, on itself and on its action.
void mark(QMenu* menu, MenuId id) {
    menu->setObjectName(MenuIds::name(id));
    MenuAccessibility::nameByTitle(*menu);
    MenuAction::mark(menu->menuAction(), id);
}

}  // namespace

MBMain::MBMain(AppActions& actions, Machine& m) : actions_(actions), m_(m) {
    // The menus themselves, for the bar's titles; their items come later.
    for (const AppActions::Row& r : AppActions::rows()) {
        if (r.kind != AppActions::Kind::Menu) continue;
        auto menu = std::make_unique<QMenu>(QString::fromUtf16(r.caption));
        mark(menu.get(), *r.id);
        byId_.emplace_back(*r.id, menu.get());
        named_.append(menu->menuAction());
        // A menu about to open has its items (before anyone else is told).
        QObject::connect(menu.get(), &QMenu::aboutToShow, menu.get(), [this] { buildContents(); });
        menus_.push_back(std::move(menu));
    }
}

void MBMain::buildContents() {
    if (built_) return;
    built_ = true;
    using Kind = AppActions::Kind;
    for (const AppActions::Row& r : AppActions::rows()) {
        QMenu* parent = r.parent ? find(*r.parent) : nullptr;
        switch (r.kind) {
            case Kind::Menu:
                break;
            case Kind::Submenu: {
                QMenu* sub = parent->addMenu(QString::fromUtf16(r.caption));
                mark(sub, *r.id);
                byId_.emplace_back(*r.id, sub);
                named_.append(sub->menuAction());
                if (r.id == MPrgSelect || r.id == MOvlSelect || r.id == MModSelect)
                    QObject::connect(sub, &QMenu::aboutToShow, sub, [this] {
                        // A change made in this same event reaches the menus
                        // (and every other view) now, before they show.
                        if (m_.changes().pending()) m_.changes().flush();
                        refreshSelect();
                    });
                break;
            }
            case Kind::Separator:
                parent->addSeparator();
                break;
            case Kind::Item:
                parent->addAction(actions_.action(*r.id));
                named_.append(actions_.action(*r.id));
                break;
            case Kind::Array:
                // The Select submenus are filled below, from program memory.
                if (r.rebuilt) break;
                for (int i = 0; i < r.count; ++i) {
                    parent->addAction(actions_.action(*r.id, i));
                    named_.append(actions_.action(*r.id, i));
                }
                break;
        }
    }
    // The Select submenus name their real entries from the start.
    UpdMenuBar();
    if (onBuilt) onBuilt();
}

QMenu* MBMain::find(MenuId id) const {
    for (const auto& [menuId, menu] : byId_)
        if (menuId == id) return menu;
    return nullptr;
}

MBMain::~MBMain() = default;

QList<QMenu*> MBMain::menus() const {
    QList<QMenu*> list;
    for (const auto& menu : menus_)
        list.append(menu.get());
    return list;
}

QMenu* MBMain::menu(MenuId id) {
    buildContents();
    return find(id);
}

const QList<QAction*>& MBMain::namedItems() {
    buildContents();
    return named_;
}

QAction* MBMain::item(MenuId id, int index) {
    buildContents();
    if (index < 0) {
        if (QMenu* m = menu(id)) return m->menuAction();
    }
    for (const auto& menu : menus_)
        if (QAction* found = findIn(*menu, id, index)) return found;
    return nullptr;
}

QMenuBar* MBMain::newBar(QWidget* parent) const {
    // The titles fit the window's width where they can (the narrow
    // calculator window).
    auto* bar = new FittedMenuBar(parent);
    bar->setObjectName(QStringLiteral("MBMain"));
    for (const auto& menu : menus_)
        bar->addMenu(menu.get());
    return bar;
}

QMenu* MBMain::ContextualMenu(HostWindow::Kind W, QWidget* parent) {
    buildContents();
    auto* base = new ContextMenu(parent);
    MenuAccessibility::focusFirstItem(*base);
    for (const Entry& top : kContextTop) {
        if (!top) {
            separate(*base);
            continue;
        }
        const QMenu* source = menu(*top);
        if (!source || source->isEmpty()) continue;
        auto* sub = new ContextMenu(source->title(), base);
        MenuAccessibility::nameByTitle(*sub);
        if (W == HostWindow::Kind::Float || W == HostWindow::Kind::Box) {
            for (const MenuLayout& l : fixedSelection()) {
                if (l.menu != *top) continue;
                for (const Entry& entry : l.items) {
                    if (!entry) {
                        separate(*sub);
                    } else if (QAction* a = item(*entry)) {
                        sub->addAction(a);
                    }
                }
            }
        } else {
            // The normal window mirrors the menu as the bar holds it.
            sub->addActions(source->actions());
        }
        base->addMenu(sub);
    }
    return base;
}

void MBMain::UpdMenuBar() {
    buildContents();
    fillSelect(MPrgSelect, MPrograms, selectEntries(MPrograms));
    fillSelect(MOvlSelect, MOverlays, selectEntries(MOverlays));
    fillSelect(MModSelect, MModules, selectEntries(MModules));
    ++selectRebuilds_;
}

void MBMain::refreshSelect() {
    if (!built_) return;
    bool rebuilt = false;
    for (const auto& [submenu, array] :
         {std::pair{MPrgSelect, MPrograms}, {MOvlSelect, MOverlays}, {MModSelect, MModules}}) {
        std::vector<SelectMenus::Entry> entries = selectEntries(array);
        if (entries == selectShown_[array]) {
            tick(*menu(submenu), entries);
            continue;
        }
        fillSelect(submenu, array, std::move(entries));
        rebuilt = true;
    }
    if (rebuilt) ++selectRebuilds_;
}

void MBMain::setSelectEnabled(bool enabled) {
    if (enabled == selectEnabled_) return;
    selectEnabled_ = enabled;
    if (!built_) return;
    for (MenuId submenu : {MPrgSelect, MOvlSelect, MModSelect})
        for (QAction* a : menu(submenu)->actions())
            a->setEnabled(enabled);
}

void MBMain::tick(QMenu& menu, const std::vector<SelectMenus::Entry>& entries) {
    const QList<QAction*> items = menu.actions();
    for (qsizetype i = 0; i < items.size() && i < qsizetype(entries.size()); ++i)
        if (items[i]->isCheckable()) items[i]->setChecked(entries[size_t(i)].checked);
}

std::vector<SelectMenus::Entry> MBMain::selectEntries(MenuId array) const {
    return array == MPrograms   ? SelectMenus::programs(m_)
           : array == MOverlays ? SelectMenus::overlays(m_)
                                : SelectMenus::modules(m_);
}

void MBMain::clearEntries(QMenu& menu) {
    for (QAction* old : menu.actions()) {
        menu.removeAction(old);
        // The command of this very item may be running.
        old->deleteLater();
    }
}

void MBMain::fillSelect(MenuId submenu, MenuId array, std::vector<SelectMenus::Entry> shown) {
    QMenu* target = menu(submenu);
    const AppActions::Row* row = AppActions::row(array);
    clearEntries(*target);
    std::vector<SelectMenus::Entry>& entries = selectShown_[array];
    entries = std::move(shown);
    int index = 0;
    for (const SelectMenus::Entry& e : entries) {
        QAction* a = actions_.newArrayItem(*row, index++, e.caption, target);
        a->setData(e.tag);
        a->setEnabled(selectEnabled_);
        // Headers of the program and overlay lists carry no mark.
        if (!e.tag.isEmpty()) {
            a->setCheckable(true);
            a->setChecked(e.checked);
        }
        target->addAction(a);
    }
}
