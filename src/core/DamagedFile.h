#pragma once

#include <QDateTime>
#include <QString>

// A file of ours that could not be read whole is put aside before anything
// replaces it, so that what it still holds (the user's registers, programs or
// tape) can be recovered: "<name>.damaged-<yyyyMMdd-HHmmss>" beside it, with
// "-2", "-3", ... when one of that second exists already. A file that holds
// more than was read of it (a tape file longer than the roll) is put aside
// the same way, as "<name>.long-<yyyyMMdd-HHmmss>". Only the newest kKept of
// one file's copies of each kind stay.
namespace DamagedFile {

inline constexpr int kKept = 5;

// Why a file is put aside: the mark in the names of its copies.
enum class Reason { Damaged, TooLong };

// Moves the file at path aside (a link stays where it is, and the file it
// names is copied). Returns the path of the kept copy, or "" when the file
// could not be kept.
QString keepAside(const QString& path, const QDateTime& when = QDateTime::currentDateTime(),
                  Reason reason = Reason::Damaged);

// What the user is told at start-up: what could not be read ("The preferences
// file") and where it was kept, or that it could not be kept.
QString keptMessage(const QString& what, const QString& path, const QString& kept);

}  // namespace DamagedFile
