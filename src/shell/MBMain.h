#pragma once

#include <QList>
#include <QStringView>

#include <memory>
#include <vector>

class AppActions;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// The one menu bar: its menus in their order, each with its items in theirs,
// built once from the application's actions. Items are found by name anywhere
// in its tree.
//
// The normal host window shows these menus in a bar of its own (newBar); the
// floating and frameless windows have no bar and reach the commands through
// the contextual menu, which is built anew at every contextual click from the
// same items (ContextualMenu), so that it shows their names, shortcuts,
// enabled states and check marks.
class MBMain {
  public:
    explicit MBMain(const AppActions& actions);
    ~MBMain();

    // The menus in bar order.
    QList<QMenu*> menus() const;
    // The menu of that name (MenuFile, MenuView ...), or null.
    QMenu* menu(QStringView name) const;
    // The item of that name anywhere in the bar (a submenu by its own name),
    // or null.
    QAction* item(QStringView name) const;

    // A bar showing the menus, for a window to take.
    QMenuBar* newBar(QWidget* parent) const;
    // The contextual menu of a host of kind W (0 normal: the menus whole;
    // 1 floating, 2 frameless: a fixed selection of items), parented to the
    // host so that it goes with it.
    QMenu* ContextualMenu(int W, QWidget* parent) const;

  private:
    std::vector<std::unique_ptr<QMenu>> menus_;
};
