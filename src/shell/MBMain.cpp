#include "shell/MBMain.h"

#include "controls/FittedMenuBar.h"
#include "shell/AppActions.h"
#include "shell/SelectMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr QStringView kSeparator = u"-";

struct MenuLayout {
    const char16_t* name;
    std::vector<QStringView> items;  // "-" is a separator
};

// The top level of every contextual menu: submenus named after the bar's
// menus, and separators.
const QStringView kContextTop[] = {u"MenuFile",     u"MenuEdit",    kSeparator, u"MenuProgram",
                                   u"MenuOverlays", u"MenuModules", kSeparator, u"MenuView"};

// What the floating and frameless windows offer of each menu, in their own
// order.
const std::vector<MenuLayout>& fixedSelection() {
    static const std::vector<MenuLayout> selection = {
        {u"MenuFile",
         {u"MFileLoadMem", u"MFileSaveMem", kSeparator, u"MFileImport", u"MFileExport", kSeparator,
          u"MFilePrint", kSeparator, u"MFileQuit"}},
        {u"MenuEdit",
         {u"MEditCut", u"MEditCopy", u"MEditPaste", u"MEditClear", kSeparator, u"MEditReset",
          u"MEditPref", u"MEditAbout"}},
        {u"MenuProgram",
         {u"MPrgEditor", kSeparator, u"MPrgLoad", u"MPrgSave", kSeparator, u"MPrgDelSel",
          u"MPrgClearAll", kSeparator, u"MPrgSelect"}},
        {u"MenuOverlays",
         {u"MOvlEditor", kSeparator, u"MOvlLoad", u"MOvlSave", kSeparator, u"MOvlDelSel",
          u"MOvlClrASN", u"MOvlClearAll", kSeparator, u"MOvlSelect"}},
        {u"MenuModules",
         {u"MModEditor", kSeparator, u"MModLoad", u"MModDelSel", u"MModClearAll", kSeparator,
          u"MModSelect"}},
        {u"MenuView",
         {u"MViewSmall", u"MViewNormal", u"MViewFull", kSeparator, u"MViewIncrease",
          u"MViewDecrease", kSeparator, u"MViewShowKey", u"MViewLayOut", kSeparator,
          u"MViewDefault", u"MViewFloating", u"MViewFrame", kSeparator, u"MViewPrinter",
          u"MViewRegisters"}},
    };
    return selection;
}

// A separator stands only between two items: none first, last or doubled.
void separate(QMenu& menu) {
    const QList<QAction*> items = menu.actions();
    if (!items.isEmpty() && !items.last()->isSeparator()) menu.addSeparator();
}

QAction* findIn(const QMenu& menu, QStringView name, int index) {
    for (QAction* a : menu.actions()) {
        if (a->objectName() == name && AppActions::indexOf(a) == index) return a;
        if (QMenu* sub = a->menu()) {
            if (QAction* found = findIn(*sub, name, index)) return found;
        }
    }
    return nullptr;
}

}  // namespace

MBMain::MBMain(AppActions& actions, const Machine& m) : actions_(actions), m_(m) {
    // The menus themselves, for the bar's titles; their items come later.
    for (const AppActions::Row& r : AppActions::rows()) {
        if (r.kind != AppActions::Kind::Menu) continue;
        auto menu = std::make_unique<QMenu>(QString::fromUtf16(r.caption));
        menu->setObjectName(QString::fromUtf16(r.name));
        menu->menuAction()->setObjectName(menu->objectName());
        byName_.emplace_back(QStringView(r.name), menu.get());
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
        QMenu* parent = r.parent ? find(QStringView(r.parent)) : nullptr;
        switch (r.kind) {
            case Kind::Menu:
                break;
            case Kind::Submenu: {
                QMenu* sub = parent->addMenu(QString::fromUtf16(r.caption));
                sub->setObjectName(QString::fromUtf16(r.name));
                sub->menuAction()->setObjectName(sub->objectName());
                byName_.emplace_back(QStringView(r.name), sub);
                named_.append(sub->menuAction());
                if (r.name == QStringView(u"MPrgSelect") || r.name == QStringView(u"MOvlSelect") ||
                    r.name == QStringView(u"MModSelect"))
                    QObject::connect(sub, &QMenu::aboutToShow, sub, [this] {
                        if (selectStale_) UpdMenuBar();
                    });
                break;
            }
            case Kind::Separator:
                parent->addSeparator();
                break;
            case Kind::Item:
                parent->addAction(actions_.action(QStringView(r.name)));
                named_.append(actions_.action(QStringView(r.name)));
                break;
            case Kind::Array:
                if (r.rebuilt) {
                    parent->addAction(
                        actions_.newArrayItem(r, 0, QString::fromUtf16(r.caption), parent));
                    break;
                }
                for (int i = 0; i < r.count; ++i) {
                    parent->addAction(actions_.action(QStringView(r.name), i));
                    named_.append(actions_.action(QStringView(r.name), i));
                }
                break;
        }
    }
    if (onBuilt) onBuilt();
}

QMenu* MBMain::find(QStringView name) const {
    for (const auto& [n, menu] : byName_)
        if (n == name) return menu;
    return nullptr;
}

MBMain::~MBMain() = default;

QList<QMenu*> MBMain::menus() const {
    QList<QMenu*> list;
    for (const auto& menu : menus_)
        list.append(menu.get());
    return list;
}

QMenu* MBMain::menu(QStringView name) {
    buildContents();
    return find(name);
}

const QList<QAction*>& MBMain::namedItems() {
    buildContents();
    return named_;
}

QAction* MBMain::item(QStringView name, int index) {
    buildContents();
    if (index < 0) {
        if (QMenu* m = menu(name)) return m->menuAction();
    }
    for (const auto& menu : menus_)
        if (QAction* found = findIn(*menu, name, index)) return found;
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
    auto* base = new QMenu(parent);
    for (QStringView top : kContextTop) {
        if (top == kSeparator) {
            separate(*base);
            continue;
        }
        const QMenu* source = menu(top);
        if (!source || source->isEmpty()) continue;
        auto* sub = new QMenu(source->title(), base);
        if (W == HostWindow::Kind::Float || W == HostWindow::Kind::Box) {
            for (const MenuLayout& l : fixedSelection()) {
                if (QStringView(l.name) != top) continue;
                for (QStringView name : l.items) {
                    if (name == kSeparator) {
                        separate(*sub);
                    } else if (QAction* a = item(name)) {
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
    fillSelect(u"MPrgSelect", u"MPrograms");
    fillSelect(u"MOvlSelect", u"MOverlays");
    fillSelect(u"MModSelect", u"MModules");
    selectStale_ = false;
    ++selectRebuilds_;
}

void MBMain::fillSelect(QStringView submenu, QStringView array) {
    QMenu* target = menu(submenu);
    const AppActions::Row* row = AppActions::row(array);
    for (QAction* old : target->actions()) {
        target->removeAction(old);
        // The command of this very item may be running.
        old->deleteLater();
    }
    const std::vector<SelectMenus::Entry> entries =
        array == u"MPrograms"   ? SelectMenus::programs(m_)
        : array == u"MOverlays" ? SelectMenus::overlays(m_)
                                : SelectMenus::modules(m_);
    int index = 0;
    for (const SelectMenus::Entry& e : entries) {
        QAction* a = actions_.newArrayItem(*row, index++, e.caption, target);
        a->setData(e.tag);
        // Headers of the program and overlay lists carry no mark.
        if (!e.tag.isEmpty()) {
            a->setCheckable(true);
            a->setChecked(e.checked);
        }
        target->addAction(a);
    }
}
