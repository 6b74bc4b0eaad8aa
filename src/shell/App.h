#pragma once

#include "core/Services.h"
#include "core/ShellHooks.h"
#include "shell/Persistence.h"

#include <QObject>

#include <functional>
#include <memory>

class AppActions;
class FaceResources;
class HostManager;
class HostWindow;
class MBMain;
class Machine;
class QMenu;
class QPoint;

// The application: the one machine, the host window with its face, the start
// and the end of a run.
//
// Event_Open brings the calculator up in a fixed order: cold start, the quit
// timer, the built-in key equivalences, the preferences with the continuous
// memory (whose settings and equivalences replace the defaults), the tape of
// the last run, then a normal host window with a new face, laid out, fitted
// and shown.
//
// The menu commands are the application's handlers, named after their items;
// the menu bar (shown by the normal window) and the host windows' contextual
// menu hold the same actions, whose enabling and check marks follow the
// machine state at every menu update.
//
// A run ends only through the quit sequence, which runs from the quit timer
// after the event that asked for it (the close box, POWER with the ON-key
// preference, File > Quit): it asks about each plugged module with unsaved
// changes, saves the preferences, then the tape, and ends the application.
class App : public QObject, public ShellHooks {
    Q_OBJECT

  public:
    // The faces and the sound player draw on resources, which must outlive
    // the application object.
    App(FaceResources& resources, Services services, Persistence files = Persistence::standard());
    ~App() override;

    Machine& machine() { return *machine_; }
    HostManager& hosts() { return *hosts_; }
    AppActions& actions() { return *actions_; }
    MBMain& menuBar() { return *menuBar_; }

    void Event_Open();

    // File > Quit: switches the calculator off and starts the quit timer.
    bool _MFileQuit_Action();

    // The View commands. The size, layout and paper-tape commands change
    // their setting and re-lay the face out in place; the window-mode
    // commands arm the view switch (a later one within its 100 ms replaces
    // it). None cancels an entry or a message in the display.
    bool _MViewSmall_Action();
    bool _MViewNormal_Action();
    bool _MViewFull_Action();
    bool _MViewIncrease_Action();
    bool _MViewDecrease_Action();
    bool _MViewLayOut_Action();
    bool _MViewPrinter_Action();
    bool _MViewDefault_Action();
    bool _MViewFloating_Action();
    bool _MViewFrame_Action();
    bool _MViewShowKey_Action();

    // Brings the items' enabled states and check marks up to date for the
    // current host window.
    void EnableMenuItems();
    // Builds the current host's contextual menu anew, its items brought up
    // to date; the menu deletes itself once closed.
    QMenu* ConstructContextualMenu();
    // A contextual click on the host: the menu, shown there.
    void showContextualMenu(const QPoint& globalPos);

    // The last resort for an exception that no code caught, given the call
    // stack where it was thrown; the application ends after it. The
    // continuous memory and the tape are saved first, each through its usual
    // atomic save and skipped when that fails or throws (the old file stays
    // then), and nothing of the machine runs any more; then the report.
    void Event_UnhandledException(const QStringList& stack);

    // Starts (or restarts) the quit timer.
    void startQuit();
    // The quit sequence, the quit timer's action.
    void QuitSequence();
    // True once the application is ending: the host then closes freely.
    bool quitting() const { return quitting_; }

    // Ends the event loop with a code; tests replace it.
    std::function<void(int code)> exitApplication;

    // The Qt implementations of the platform services; the sounds come from
    // resources.
    static Services platformServices(FaceResources& resources);

  private:
    void quit(int code);
    // Gives a new host window the menu bar (the normal window), the
    // commands' shortcuts and the contextual menu.
    void dressHost(HostWindow* host);
    void setScale(int scale);
    // Re-lays the face out after a change of scale, layout or paper tape.
    void relayout();

    FaceResources& resources_;
    std::unique_ptr<Machine> machine_;
    Persistence files_;
    std::unique_ptr<AppActions> actions_;
    std::unique_ptr<MBMain> menuBar_;
    std::unique_ptr<HostManager> hosts_;
    bool quitting_ = false;
};
