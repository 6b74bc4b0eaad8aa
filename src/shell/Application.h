#pragma once

#include <QApplication>
#include <QStringList>

class Dialogs;

// The Qt application with the last resort for a failure no code caught: an
// exception that escapes an event handler is caught where Qt delivers the
// event, the call stack is taken there, shown in two message boxes (the
// index of its last entry, then the entries one per line) and the
// application ends at once: no quit sequence runs and nothing is saved.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Runs deliver(); when an exception escapes it, hands the call stack taken
    // where it was caught to failure and answers false.
    template <typename Deliver, typename Failure>
    static bool guarded(Deliver&& deliver, Failure&& failure) {
        try {
            return deliver();
        } catch (...) {
            failure(callStack());
            return false;
        }
    }

    // The two message boxes of an unhandled exception.
    static void Event_UnhandledException(Dialogs& dialogs, const QStringList& stack);
    // The call stack where this is called, innermost frame first.
    static QStringList callStack();
    // Shows the report and ends the process with a failure status.
    [[noreturn]] static void fail(const QStringList& stack);
};
