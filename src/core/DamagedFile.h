#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// A file of ours that could not be read whole is kept aside before anything
// replaces it, so that what it still holds (the user's registers, programs or
// tape) can be recovered: "<name>.damaged-<yyyyMMdd-HHmmss>" beside it, with
// "-2", "-3", ... when one of that second exists already. A file that holds
// more than was read of it (a tape file longer than the roll) is kept aside
// the same way, as "<name>.long-<yyyyMMdd-HHmmss>". The file itself stays in
// its place until a whole save replaces it: whenever the run ends, the next
// start finds it, or the copy the user was told of. A small file is copied; a
// large one gets a second name, so that a start takes no longer and needs no
// more disk for a file of gigabytes than for one of a few bytes (KeptCopies
// removes the copies when the start does not finish).
//
// Of one file's copies of each kind only the newest kKept stay, and no older
// one once they hold kKeptBytes together; the copies a start has just made
// stay whatever their size. Newest by the copies' own modification times,
// which setting aside makes the time it happened: the time in a name is the
// local clock's, which may have been set back, gone back an hour in the
// autumn, moved west with the time zone or been another machine's.
namespace DamagedFile {

inline constexpr int kKept = 5;
inline constexpr qint64 kKeptBytes = 256 * 1024 * 1024;
// A copy takes no more than a moment up to this size: a file (or the file a
// link names) is copied, rather than given a second name or moved.
inline constexpr qint64 kCopyBytes = 16 * 1024 * 1024;

// Why a file is put aside: the mark in the names of its copies.
enum class Reason { Damaged, TooLong };

// A copy put aside.
struct Kept {
    QString path;  // "" when the file could not be kept
    // The file itself (or the link that names it) was moved there: nothing
    // is left in its place.
    bool moved = false;
};

// Keeps the file at path aside: a copy when it holds at most kCopyBytes,
// else a second name for it (a hard link); the file is moved aside only
// where neither can be made. A link to a file of at most kCopyBytes stays
// where it is, and the file it names is copied; a link to a larger one is
// moved aside itself, so that no save reaches that file any more.
Kept keepAside(const QString& path, const QDateTime& when = QDateTime::currentDateTime(),
               Reason reason = Reason::Damaged);

// Removes the copies of one kind of the file at path beyond the newest kKept,
// or beyond kKeptBytes: those in fresh (the copies just made) always stay,
// then the newest of the others while both bounds hold.
void prune(const QString& path, Reason reason, const QStringList& fresh);

// What the user is told at start-up: what could not be read ("The preferences
// file") and where it was kept, or that it could not be kept, and is then
// left as it is (leftAsItIs).
QString keptMessage(const QString& what, const QString& path, const QString& kept);
// The sentence for a file that could not be kept aside: no save of the run
// replaces it (KeptCopies::leaveUnread).
QString leftAsItIs();

}  // namespace DamagedFile
