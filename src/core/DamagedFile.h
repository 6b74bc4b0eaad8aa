#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// A file of ours that could not be read whole is copied aside before anything
// replaces it, so that what it still holds (the user's registers, programs or
// tape) can be recovered: "<name>.damaged-<yyyyMMdd-HHmmss>" beside it, with
// "-2", "-3", ... when one of that second exists already. A file that holds
// more than was read of it (a tape file longer than the roll) is copied aside
// the same way, as "<name>.long-<yyyyMMdd-HHmmss>". The file itself stays
// where it is until a save writes over it (KeptCopies holds a start's copies
// until the start is over).
//
// Only the newest kKept of one file's copies of each kind stay, newest by the
// copies' own modification times: the time in a name is the local clock's at
// the copy, which may have been set back, gone back an hour in the autumn,
// moved west with the time zone or been another machine's.
namespace DamagedFile {

inline constexpr int kKept = 5;

// Why a file is put aside: the mark in the names of its copies.
enum class Reason { Damaged, TooLong };

// A copy put aside.
struct Kept {
    QString path;  // "" when the file could not be kept
    // The file itself was moved there, as no copy could be made (a full
    // disk): nothing is left in its place.
    bool moved = false;
};

// Copies the file at path aside (a link stays where it is, and the file it
// names is copied), leaving it where it is. When no copy can be made, a plain
// file is moved aside instead, which needs no room.
Kept keepAside(const QString& path, const QDateTime& when = QDateTime::currentDateTime(),
               Reason reason = Reason::Damaged);

// Removes the copies of one kind of the file at path beyond the newest kKept:
// those in fresh (the copies just made) always stay, then the newest of the
// others.
void prune(const QString& path, Reason reason, const QStringList& fresh);

// What the user is told at start-up: what could not be read ("The preferences
// file") and where it was kept, or that it could not be kept.
QString keptMessage(const QString& what, const QString& path, const QString& kept);

}  // namespace DamagedFile
