#pragma once

#include "shell/ThrowStack.h"

#include <QApplication>
#include <QStringList>

#include <functional>

class Dialogs;

// The Qt application with the last resort for a failure no code caught: an
// exception that escapes an event handler is caught where Qt delivers the
// event and handed, with the call stack where it was thrown, to the handler
// (the App saves what it can and shows the report); then the application
// ends at once: no quit sequence runs.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Saves and reports an unhandled exception, given the stack of its throw.
    // Without one, the report alone is shown.
    std::function<void(const QStringList& stack)> unhandled;
    // Runs before each event that the event loop delivers while no other
    // event is being handled (so while no dialog is open): the last event is
    // over, whole, and the next has not begun. Only the event loop's thread
    // runs it, never one that delivers events of its own.
    std::function<void()> betweenEvents;

    // Runs deliver(); when an exception escapes it, hands the call stack taken
    // where it was thrown to failure and answers false.
    template <typename Deliver, typename Failure>
    static bool guarded(Deliver&& deliver, Failure&& failure) {
        try {
            return deliver();
        } catch (...) {
            failure(ThrowStack::ofCurrentException());
            return false;
        }
    }

    // The two message boxes of an unhandled exception: the index of the
    // stack's last entry, then the entries one per line.
    static void Event_UnhandledException(Dialogs& dialogs, const QStringList& stack);

  private:
    // Hands the failure to its handler and ends the process with a failure
    // status. A second failure while the first is handled ends it at once.
    [[noreturn]] void fail(const QStringList& stack);

    bool failing_ = false;
    // Events of the event loop's thread being handled, one inside the other.
    int depth_ = 0;
};
