#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLockFile;

// One calculator per configuration folder. Two calculators on one preferences
// file would each save their own memory when they end, and the one that ended
// last would overwrite the other's.
//
// The first start on a folder takes a lock file beside the preferences and
// listens on a local socket named after the folder, reachable by the same
// user only. A later start on that folder finds the lock held, asks the
// running calculator over the socket to bring its window forward, and ends. A
// lock left by a calculator that crashed names a process that is gone (or
// another program) and is taken over. A folder where no lock can be made
// (one that cannot be written) runs the calculator unguarded: nothing could
// be saved there either.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    enum class Outcome {
        First,       // this start holds the folder
        Unguarded,   // no lock could be made there
        Forwarded,   // another calculator holds it and was asked to come forward
        Unanswered,  // another calculator holds it but did not answer in time
    };

    // Decides at once, waiting at most kAnswerMs for a running calculator to
    // answer.
    explicit SingleInstance(const QString& folder);
    ~SingleInstance() override;

    Outcome outcome() const { return outcome_; }
    // The process that holds the folder when another does (0 when unknown).
    qint64 holder() const { return holder_; }

    static constexpr int kAnswerMs = 4000;
    static constexpr char kLockName[] = "Preferences-ZTK.lock";
    // The socket's name for a folder.
    static QString serverName(const QString& folder);

  signals:
    // A later start asks this one to come forward.
    void raiseRequested();

  private:
    void listen(const QString& name);
    // Asks the calculator that listens on name to come forward; true when it
    // answered.
    static bool ask(const QString& name, int waitMs);

    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    Outcome outcome_ = Outcome::Unguarded;
    qint64 holder_ = 0;
};
