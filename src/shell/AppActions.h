#pragma once

#include <QList>
#include <QObject>
#include <QStringView>

class App;
class Machine;
class QAction;

// Every menu command of the application, created once from one table: its
// name, caption, shortcut and the handler of the application it runs. The
// menu bar, the contextual menus and the host windows' shortcuts all hold
// these same actions, so a command chosen anywhere runs the same handler and
// an item shows the same enabled state and check mark wherever it stands.
class AppActions : public QObject {
  public:
    explicit AppActions(App& app);
    ~AppActions() override;

    // The action of that name, or null when there is none.
    QAction* action(QStringView name) const;
    // In the order of the table.
    const QList<QAction*>& all() const { return actions_; }

    // The host windows' enabling and check marks for a host of kind W
    // (0 normal, 1 floating, 2 frameless), applied to every action they name.
    void EnableMenuItems(const Machine& m, int W);

  private:
    QList<QAction*> actions_;
};
