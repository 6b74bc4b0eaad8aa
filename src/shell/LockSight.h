#pragma once

#include <QString>

// What lies where a configuration folder's lock file should be, and what a
// start does about it.
//
// The look follows no link and opens nothing but a regular file: opening a
// FIFO blocks until something writes into it, so a FIFO of the lock's name
// would hang the start for ever. A lock file is a QLockFile's: the holder's
// process number, program name and host name on lines of their own, and the
// holder keeps it flock()ed for as long as it runs.
struct LockSight {
    enum class Kind {
        None,       // nothing there: the folder is free
        Lock,       // a lock file naming its process and host
        Garbled,    // a regular file that is empty, unreadable or names no process
        Directory,  // a folder of the lock's name
        Other,      // a link, FIFO, socket or device of the lock's name
    };
    enum class Step {
        Take,     // nothing there: lock the folder
        Wait,     // a process holds it, or is just writing it: ask it to come
                  // forward, and wait for it a while
        Remove,   // nothing answers for it: remove it, then take the lock. A
                  // lock of this host that nobody holds is one of these,
                  // whatever process it names: the number may since have
                  // gone to another program, or to this very start (in a
                  // container every calculator is process 1)
        AskUser,  // a lock of another computer, which nothing here can prove
                  // stale: only the user knows whether it runs there still
    };

    // A garbled file younger than this may be a lock its writer has just
    // made and not yet filled in or flock()ed.
    static constexpr qint64 kFreshMs = 1000;

    static LockSight at(const QString& path);
    // Whether anything stands there, seen without opening it. A look that
    // opens a lock flock()s it for a moment, and a start that makes its lock
    // in that moment would go on without its flock: only a start that keeps
    // the others off the folder may look with at().
    static bool occupied(const QString& path);
    // What a start on this host does about it.
    Step step(const QString& thisHost) const;
    // Removes what is there, never a folder's contents: a folder only when it
    // is empty. False when it is still there.
    static bool remove(const QString& path, Kind kind);

    Kind kind = Kind::None;
    // A process has the file flock()ed: its holder runs, on this host or on
    // another that shares the folder's locks.
    bool held = false;
    // Since the file was last written, either way round (a clock set back).
    qint64 ageMs = 0;
    qint64 pid = 0;
    QString host;
    // Which file it is: the same name may be given to another meanwhile.
    quint64 device = 0;
    quint64 inode = 0;
    bool sameFile(const LockSight& other) const {
        return kind != Kind::None && device == other.device && inode == other.inode;
    }
};
