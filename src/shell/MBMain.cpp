#include "shell/MBMain.h"

#include "shell/AppActions.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr QStringView kSeparator = u"-";

struct MenuLayout {
    const char16_t* name;
    const char16_t* caption;
    std::vector<QStringView> items;  // "-" is a separator
};

// The bar, left to right. A menu comes with the commands that exist.
const std::vector<MenuLayout>& barLayout() {
    static const std::vector<MenuLayout> layout = {
        {u"MenuFile", u"File", {u"MFileQuit"}},
        {u"MenuView",
         u"View",
         {u"MViewSmall", u"MViewNormal", u"MViewFull", kSeparator, u"MViewIncrease",
          u"MViewDecrease", kSeparator, u"MViewShowKey", kSeparator, u"MViewLayOut", kSeparator,
          u"MViewDefault", u"MViewFloating", u"MViewFrame", kSeparator, u"MViewPrinter"}},
    };
    return layout;
}

// The top level of every contextual menu: submenus named after the bar's
// menus, and separators.
const QStringView kContextTop[] = {u"MenuFile",     u"MenuEdit",    kSeparator, u"MenuProgram",
                                   u"MenuOverlays", u"MenuModules", kSeparator, u"MenuView"};

// What the floating and frameless windows offer of each menu, in their own
// order; items the bar does not hold are left out.
const std::vector<MenuLayout>& fixedSelection() {
    static const std::vector<MenuLayout> selection = {
        {u"MenuFile",
         nullptr,
         {u"MFileLoadMem", u"MFileSaveMem", kSeparator, u"MFileImport", u"MFileExport", kSeparator,
          u"MFilePrint", kSeparator, u"MFileQuit"}},
        {u"MenuEdit",
         nullptr,
         {u"MEditCut", u"MEditCopy", u"MEditPaste", u"MEditClear", kSeparator, u"MEditReset",
          u"MEditPref", u"MEditAbout"}},
        {u"MenuProgram",
         nullptr,
         {u"MPrgEditor", kSeparator, u"MPrgLoad", u"MPrgSave", kSeparator, u"MPrgDelSel",
          u"MPrgClearAll", kSeparator, u"MPrgSelect"}},
        {u"MenuOverlays",
         nullptr,
         {u"MOvlEditor", kSeparator, u"MOvlLoad", u"MOvlSave", kSeparator, u"MOvlDelSel",
          u"MOvlClrASN", u"MOvlClearAll", kSeparator, u"MOvlSelect"}},
        {u"MenuModules",
         nullptr,
         {u"MModEditor", kSeparator, u"MModLoad", u"MModDelSel", u"MModClearAll", kSeparator,
          u"MModSelect"}},
        {u"MenuView",
         nullptr,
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

void dropTrailingSeparator(QMenu& menu) {
    const QList<QAction*> items = menu.actions();
    if (!items.isEmpty() && items.last()->isSeparator()) delete items.last();
}

QAction* findIn(const QMenu& menu, QStringView name) {
    for (QAction* a : menu.actions()) {
        if (a->objectName() == name) return a;
        if (QMenu* sub = a->menu()) {
            if (QAction* found = findIn(*sub, name)) return found;
        }
    }
    return nullptr;
}

}  // namespace

MBMain::MBMain(const AppActions& actions) {
    for (const MenuLayout& l : barLayout()) {
        auto menu = std::make_unique<QMenu>(QString::fromUtf16(l.caption));
        menu->setObjectName(QString::fromUtf16(l.name));
        menu->menuAction()->setObjectName(menu->objectName());
        for (QStringView name : l.items) {
            if (name == kSeparator) {
                menu->addSeparator();
            } else if (QAction* a = actions.action(name)) {
                menu->addAction(a);
            }
        }
        menus_.push_back(std::move(menu));
    }
}

MBMain::~MBMain() = default;

QList<QMenu*> MBMain::menus() const {
    QList<QMenu*> list;
    for (const auto& menu : menus_)
        list.append(menu.get());
    return list;
}

QMenu* MBMain::menu(QStringView name) const {
    for (const auto& menu : menus_)
        if (menu->objectName() == name) return menu.get();
    return nullptr;
}

QAction* MBMain::item(QStringView name) const {
    for (const auto& menu : menus_) {
        if (menu->objectName() == name) return menu->menuAction();
        if (QAction* found = findIn(*menu, name)) return found;
    }
    return nullptr;
}

QMenuBar* MBMain::newBar(QWidget* parent) const {
    auto* bar = new QMenuBar(parent);
    bar->setObjectName(QStringLiteral("MBMain"));
    for (const auto& menu : menus_)
        bar->addMenu(menu.get());
    return bar;
}

QMenu* MBMain::ContextualMenu(int W, QWidget* parent) const {
    auto* base = new QMenu(parent);
    for (QStringView top : kContextTop) {
        if (top == kSeparator) {
            separate(*base);
            continue;
        }
        const QMenu* source = menu(top);
        if (!source || source->isEmpty()) continue;
        auto* sub = new QMenu(source->title(), base);
        if (W == 1 || W == 2) {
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
            dropTrailingSeparator(*sub);
        } else {
            // The normal window mirrors the menu as the bar holds it.
            sub->addActions(source->actions());
        }
        base->addMenu(sub);
    }
    dropTrailingSeparator(*base);
    return base;
}
