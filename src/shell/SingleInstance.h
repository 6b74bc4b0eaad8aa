#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Dialogs;
class QDeadlineTimer;
class QLocalServer;
class QLocalSocket;
class QLockFile;

// One calculator per configuration folder. Two calculators on one preferences
// file would each save their own memory when they end, and the one that ended
// last would overwrite the other's.
//
// The first start on a folder takes a lock file beside the preferences and
// listens on a local socket named after the folder and the user. A later
// start on that folder asks the running calculator over the socket to bring
// its window forward, and ends. On Linux the socket lives in the abstract
// namespace under a name made of the user and the folder's identity, its
// device and inode: a bind mount or a link reaches the same calculator,
// however long the path, and each side checks that the other is the same
// user. Where no folder stands (something else was put in its place), the
// identity is that of the nearest folder above it and the path down from
// there, so every path to that place still gives one name.
//
// The socket is what holds the folder on this computer: only one process can
// listen on its name, and the name goes with the process, whatever happens
// to the lock file meanwhile (deleted by the user or a cleaner). So a start
// asks the socket first, and a start that has taken the lock still finds
// itself second when another calculator listens there already (two starts in
// one moment, or a calculator whose lock was deleted). The lock file is for
// what the socket cannot reach: a start on another computer that shares the
// folder. A calculator whose lock was deleted does not make it again: it
// still holds the folder, and nothing may wake it at rest to look.
//
// The folder itself may go while a calculator runs: deleted, renamed, or
// put back from a backup. The calculator saves by path, making the folders
// again where they are missing, so its files land where the configuration
// home names them, in the folder a new start makes or finds there, which
// has another inode. So a calculator also listens on names made from its
// folder's path (as named, and with its links resolved), and on names made
// from each folder above it and the rest of the path down from there: a
// start through a bind mount of the configuration home (or of any folder
// above it) finds the calculator by the folder the mount shows, which stayed
// when the calculator's own folder was deleted or replaced. A start asks all
// of those too. The same path may name another folder on this computer (one
// seen in another mount namespace that shares the socket names): on a path's
// name a start sends its folder's identity, and the calculator answers yes
// only when its own path leads to that folder now (one stat(), on a
// question, never at rest). Names are asked and taken in one order, the
// identity's first; a start that finds one of them taken lets go of the
// others and asks its holder, so that of two starts at the same moment one
// runs. A name kept by a calculator of another folder, or by another user's
// program, is done without. The lock is not made again in the new folder,
// as for a deleted lock: the sockets hold the folder on this computer.
//
// Whatever is found where the lock should be (see LockSight), a start never
// hangs on it and never ends without a window saying why:
// - a lock left by a calculator that crashed on this host (one that nobody
//   holds) is taken over, whatever process it names: in a container every
//   calculator is process 1, and a number is soon given to another process;
//   where it cannot be removed, the calculator runs without the lock;
// - an empty or unreadable file, a link, a FIFO or an empty folder of the
//   lock's name, with no calculator answering on the socket, is removed and
//   the lock taken; what cannot be removed leaves the user the choice to run
//   without the lock or to quit;
// - a lock of another computer (a home folder restored on a new machine)
//   cannot be proven stale from here: the user chooses to take it over or
//   to quit;
// - a calculator that holds the lock or the socket but does not answer is
//   reported.
// A folder where no lock can be made (one that cannot be written) runs the
// calculator unguarded: nothing could be saved there either. A folder that
// cannot be made because a file or a link stands in its way, with no
// calculator answering, is refused with a message: no lock can be taken or
// read there, so nothing tells whether a calculator elsewhere holds the
// configuration, and the first save after the way is cleared would
// overwrite its memory.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    enum class Outcome {
        First,       // this start holds the folder
        Unguarded,   // runs without the lock: none could be made, or the user chose to
        Forwarded,   // another calculator holds it and was asked to come forward
        Unanswered,  // another calculator holds it but did not answer in time
        Declined,    // the user chose to quit rather than take the folder over
        Blocked,     // something that is no folder stands where the folder goes
    };

    // Decides at once, waiting at most kAnswerMs for a running calculator to
    // answer; the questions and the report of an unanswered start go through
    // dialogs (the report also to standard error).
    SingleInstance(const QString& folder, Dialogs& dialogs);
    ~SingleInstance() override;

    Outcome outcome() const { return outcome_; }
    // The run ends where no destructor will run (the platform ends the
    // process at once): the lock and the socket go now.
    void release();
    // Whether this start goes on to run the calculator.
    bool runs() const { return outcome_ == Outcome::First || outcome_ == Outcome::Unguarded; }

    static constexpr int kAnswerMs = 4000;
    static constexpr char kLockName[] = "Preferences-ZTK.lock";
    // The socket's name for a folder: its identity.
    static QString serverName(const QString& folder);
    // What makes a folder the one it is: the device and inode of the folder,
    // or, where none is there (not made yet, deleted, or a file, an empty
    // file or a dangling link put in its place), those of the nearest folder
    // above it that is there, and the rest of the path down from it. Any
    // path to the same folder (a link, a bind mount) gives the same identity,
    // whether the folder is there or not.
    static QByteArray identity(const QString& folder);
    // What stands where a folder on the way down to folder must be and is
    // none (a file, an empty file, a link to a file or to nothing): the
    // nearest thing there is on that way, when it is no folder; empty when
    // it is one.
    static QString inTheWay(const QString& folder);
    // The socket's name for a folder's path, whatever folder is there.
    static QString pathName(const QString& path);
    // The socket's names for an absolute path through each folder above it
    // that exists, nearest first: that folder's identity and the rest of the
    // path down from it, whatever path leads to that folder.
    static QStringList throughNames(const QString& path);

  signals:
    // A later start asks this one to come forward.
    void raiseRequested();

  private:
    enum class Answer {
        None,       // no calculator of this user listens on the name
        Answered,   // one does, and comes forward
        Silent,     // one does, but did not answer in time
        Elsewhere,  // one does, on the same path to another folder
    };
    // A name this calculator listens on, and what a start sends there.
    struct Name {
        QString name;
        QByteArray question;
    };

    // Asks the user about what stands in the lock's way; true to go on.
    bool askToTakeOver(const QString& folder, qint64 pid, const QString& host, Dialogs& dialogs);
    void askToRunAnyway(const QString& folder, const QString& path, Dialogs& dialogs);
    void reportUnanswered(const QString& folder, qint64 pid, const QString& host, Dialogs& dialogs);
    void reportInTheWay(const QString& folder, const QString& blocker, Dialogs& dialogs);
    // Runs this start on the folder (as First or Unguarded) once it listens
    // on the socket; another calculator that listens there already holds the
    // folder, and this start is forwarded to it.
    void hold(Outcome outcome, const QString& folder, const QDeadlineTimer& deadline,
              Dialogs& dialogs);
    // Listens on every name in order; the index of the first one taken,
    // where one is (and then on none), else -1.
    int listen();
    // Answers a later start on a socket of this calculator's.
    void answer(QLocalSocket* socket);
    // Asks the calculator that listens on name to come forward; *pid gets
    // the process of one that is there.
    static Answer ask(const Name& name, int waitMs, qint64* pid = nullptr);
    // Asks on each name in turn; whether a calculator answered on one.
    bool answeredOnAny(const QDeadlineTimer& deadline) const;

    // The folder as the configuration home names it.
    QString folder_;
    std::vector<Name> names_;
    std::unique_ptr<QLockFile> lock_;
    std::vector<std::unique_ptr<QLocalServer>> servers_;
    Outcome outcome_ = Outcome::Unguarded;
};
