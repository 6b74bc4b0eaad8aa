#pragma once

#include "core/MenuId.h"

#include <QAction>
#include <QList>
#include <QObject>

#include <optional>
#include <span>

class App;

// The menu bar as one table: every menu, submenu, item, control array and
// separator in bar order, with its id, caption, shortcut, platform role and
// the application handler its command runs. The menu bar is built from it
// (MBMain), and each item's QAction is created once here, so the bar, the
// contextual menus and the windows' shortcuts share the same objects: a
// command chosen anywhere runs the same way and an item shows the same state
// wherever it stands.
//
// A command goes first to the focused control and the front window when they
// take menu commands (MenuTarget), then to the application's handler.
class AppActions : public QObject {
    Q_OBJECT

  public:
    enum class Kind { Menu, Submenu, Item, Array, Separator };
    using Handler = bool (App::*)();
    using IndexedHandler = bool (App::*)(int index);

    struct Row {
        Kind kind;
        std::optional<MenuId> parent;  // the menu or submenu it sits in; none for a menu
        std::optional<MenuId> id;      // none for a separator
        // An array's caption for each item, or null when its items are
        // numbered from firstNumber.
        const char16_t* caption;
        // Written with Ctrl, which Qt maps to the Command key on a Mac.
        const char* shortcut = "";
        QAction::MenuRole role = QAction::NoRole;
        Handler handler = nullptr;
        IndexedHandler indexed = nullptr;
        int count = 0;  // an array's items at build
        int firstNumber = 0;
        // Cut and Copy start disabled at every update; a rule must enable them.
        bool autoEnabled = true;
        // The array is refilled at run time (the Select submenus).
        bool rebuilt = false;
    };

    // Every row, in bar order.
    static std::span<const Row> rows();
    // The row of that id, or null.
    static const Row* row(MenuId id);

    explicit AppActions(App& app);
    ~AppActions() override;

    // The action of that id (index within a control array), or null. Items
    // of the rebuilt arrays are the menu bar's.
    QAction* action(MenuId id, int index = -1) const;
    // Every action made here, in table order.
    const QList<QAction*>& all() const { return actions_; }

    // A new item of a rebuilt array, owned by owner, that runs the array's
    // command with its index.
    QAction* newArrayItem(const Row& row, int index, const QString& caption, QObject* owner);

    // An item's index in its control array, -1 for any other item.
    static int indexOf(const QAction* a);

    // Offers the item's command to the focused control and the front window,
    // then runs the application's handler, if it has one; nothing while a
    // modal window of the calculator is open.
    void dispatch(MenuId id, int index = -1);

  signals:
    // The application's handler of an item ran.
    void commandRun(MenuId id, int index);

  private:
    QAction* make(const Row& row, int index, const QString& caption, QObject* owner);

    App& app_;
    QList<QAction*> actions_;
};
