#pragma once

#include "core/MenuId.h"
#include "shell/SelectMenus.h"
#include "windows/host/HostWindow.h"

#include <QList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class AppActions;
class Machine;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The one menu bar: its menus in their order, each with its items in theirs,
// built once from the application's table of actions. Items are found by id
// anywhere in its tree, an item of a control array by id and index.
//
// The menus are made at once, for the bar's titles; their items, which no one
// sees until a menu opens, when first needed: a menu about to open, an item
// asked for, or the application's first frame on screen (buildContents).
//
// The normal host window shows these menus in a bar of its own (newBar); the
// floating and frameless windows have no bar and reach the commands through
// the contextual menu, which is built anew at every contextual click from the
// same items (ContextualMenu), so that it shows their names, shortcuts,
// enabled states and check marks. The bars and the contextual menus release
// the items' accessible objects bound to them as they go (MenuAccessibility).
//
// The Select Program, Overlay and Module submenus follow program memory.
// They are filled when the items are made, so that assistive technology finds
// their real entries from the start, and brought up to date at every change
// notice of the machine (refreshSelect), which comes twice per key: a
// submenu is rebuilt only when what it lists or checks differs from what it
// shows. A rebuild replaces every item of that submenu; the old ones are
// deleted once the event that was handling them is over. Between rebuilds
// the ticks are set again from what the submenu lists: an item toggles its
// own tick as it is chosen (the current one too), and a choice refused under
// a question must leave the ticks as they were.
class MBMain {
  public:
    MBMain(AppActions& actions, Machine& m);
    ~MBMain();

    // The menus in bar order.
    QList<QMenu*> menus() const;
    // The menu or submenu of that id (MenuFile, MPrgSelect ...), or null.
    QMenu* menu(MenuId id);
    // The item of that id anywhere in the bar (a menu or submenu by its own
    // id), or null; index picks an item of a control array.
    QAction* item(MenuId id, int index = -1);
    // Every item of the bar that bears an id, menus and submenus included,
    // but not the entries of the Select submenus.
    const QList<QAction*>& namedItems();

    // Puts the items into the menus, once; onBuilt is called then.
    void buildContents();
    bool built() const { return built_; }
    std::function<void()> onBuilt;

    // A bar showing the menus, for a window to take.
    QMenuBar* newBar(QWidget* parent) const;
    // The contextual menu of a host of kind W (0 normal: the menus whole;
    // 1 floating, 2 frameless: a fixed selection of items), parented to the
    // host so that it goes with it.
    QMenu* ContextualMenu(HostWindow::Kind W, QWidget* parent);

    // Rebuilds the three Select submenus from program memory now.
    void UpdMenuBar();
    // Rebuilds those Select submenus whose entries differ from program memory
    // as it stands, and ticks the others' entries as they list them; nothing
    // before the items are made.
    void refreshSelect();
    // Whether the entries of the Select submenus take commands: not while a
    // modal window stands over the windows whose menus they are, as no other
    // item does (their submenus are turned off then, but assistive
    // technology reaches the entries all the same).
    void setSelectEnabled(bool enabled);
    // How many rebuilds ran so far.
    int selectRebuilds() const { return selectRebuilds_; }

  private:
    // Puts these entries into the submenu of that control array.
    void fillSelect(MenuId submenu, MenuId array, std::vector<SelectMenus::Entry> shown);
    // Ticks the submenu's items as its entries say.
    static void tick(QMenu& menu, const std::vector<SelectMenus::Entry>& entries);
    // What a rebuild would put into the submenu of that control array now.
    std::vector<SelectMenus::Entry> selectEntries(MenuId array) const;
    // Removes every entry; they go once the event that may be running one of
    // their commands is over.
    static void clearEntries(QMenu& menu);
    // The menu or submenu of that id among those made so far.
    QMenu* find(MenuId id) const;

    AppActions& actions_;
    Machine& m_;
    std::vector<std::unique_ptr<QMenu>> menus_;
    // Every menu and submenu by id, in bar order.
    std::vector<std::pair<MenuId, QMenu*>> byId_;
    QList<QAction*> named_;
    bool built_ = false;
    int selectRebuilds_ = 0;
    bool selectEnabled_ = true;
    // What each Select submenu shows, by its control array.
    std::map<MenuId, std::vector<SelectMenus::Entry>> selectShown_;
};
