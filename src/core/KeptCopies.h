#pragma once

#include "core/DamagedFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// The files of the last run that a start could not read whole, set aside
// (DamagedFile) and held until the start is over, and those it could not read
// at all, left where they are for the whole run.
//
// A start that finishes keeps them, and of each file's copies of a kind only
// those DamagedFile::prune leaves, its own among them; the run then writes
// anew the files it kept aside (keptAside()). A start that ends before (a
// signal while its first message is open) changes no file: the copies go
// again, or a file moved aside goes back where it was, so that the next start
// finds the files as they were and tells the user again. A start killed
// outright leaves its copies, and the files in their places.
class KeptCopies {
  public:
    // The path of the copy of the file at path, or "" when it could not be
    // kept.
    QString keepAside(const QString& path,
                      DamagedFile::Reason reason = DamagedFile::Reason::Damaged,
                      const QDateTime& when = QDateTime::currentDateTime());

    // Whether this start kept the file at path aside: its place is to be
    // written anew.
    bool keptAside(const QString& path) const;
    // Whether the file at path was moved aside by this start, nothing left in
    // its place.
    bool movedAside(const QString& path) const;

    // A file of the last run that the start could not read at all, for its
    // own permissions or its folder's, or could not read whole and could not
    // keep aside: it is left where it is, and no save of this run replaces
    // it, even once it can be read or kept, for this run does not hold all
    // of what it keeps.
    void leaveUnread(const QString& path);
    bool leftUnread(const QString& path) const;

    // The start has finished.
    void keep();
    // The start ended before it finished.
    void undo();

  private:
    struct Copy {
        QString original;
        DamagedFile::Reason reason;
        DamagedFile::Kept kept;
    };
    std::vector<Copy> copies_;
    QStringList unread_;
};
