#pragma once

#include "core/Services.h"
#include "core/ShellHooks.h"
#include "shell/Persistence.h"

#include <QObject>

#include <functional>
#include <memory>

class HostManager;
class Machine;

// The application: the one machine, the host window with its face, the start
// and the end of a run.
//
// Event_Open brings the calculator up in a fixed order: cold start, the quit
// timer, the built-in key equivalences, the preferences with the continuous
// memory (whose settings and equivalences replace the defaults), the tape of
// the last run, then a normal host window with a new face, laid out, fitted
// and shown.
//
// A run ends only through the quit sequence, which runs from the quit timer
// after the event that asked for it (the close box, POWER with the ON-key
// preference, File > Quit): it asks about each plugged module with unsaved
// changes, saves the preferences, then the tape, and ends the application.
class App : public QObject, public ShellHooks {
    Q_OBJECT

  public:
    explicit App(Services services, Persistence files = Persistence::standard());
    ~App() override;

    Machine& machine() { return *machine_; }
    HostManager& hosts() { return *hosts_; }

    void Event_Open();

    // File > Quit: switches the calculator off and starts the quit timer.
    bool _MFileQuit_Action();
    // Starts (or restarts) the quit timer.
    void startQuit();
    // The quit sequence, the quit timer's action.
    void QuitSequence();
    // True once the application is ending: the host then closes freely.
    bool quitting() const { return quitting_; }

    // Ends the event loop with a code; tests replace it.
    std::function<void(int code)> exitApplication;

    // The Qt implementations of the platform services.
    static Services platformServices();

  private:
    void quit(int code);

    std::unique_ptr<Machine> machine_;
    Persistence files_;
    std::unique_ptr<HostManager> hosts_;
    bool quitting_ = false;
};
