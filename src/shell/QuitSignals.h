#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <csignal>
#include <memory>

class QSocketNotifier;

// The requests to end that come as POSIX signals: SIGTERM (a desktop's logout
// or shutdown, kill), SIGINT (Ctrl+C in the terminal that started the
// application) and SIGHUP (that terminal closed). Without handlers each would
// end the process at once, saving nothing.
//
// A signal can arrive anywhere, between any two instructions of the event
// loop, so its handler does the one thing that is safe there: it writes the
// signal's number into a pipe. A socket notifier reads the pipe on the event
// loop, where received() is emitted like any other event; whatever that
// starts runs as a menu command would.
//
// One instance at a time catches the signals: the handler reaches the pipe
// through the one write end kept for it. Until listen() the signals wait in
// the pipe, so that one that came during start-up is not lost; the destructor
// gives the signals their default treatment back, as release() does.
class QuitSignals : public QObject {
    Q_OBJECT

  public:
    QuitSignals();
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The signals handled, in the order they are installed.
    static constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

    // From now on each signal that came, or comes, is delivered.
    void listen();
    // The request to end has been acted on: from now on a signal ends the
    // process at once, as it would without this object, so that a second
    // one ends an application whose end is held up.
    void release();

    // "SIGTERM", for the user.
    static QString name(int signal);

  signals:
    void received(int signal);

  private:
    void readPipe();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};
