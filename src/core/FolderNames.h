#pragma once

#include <QByteArray>
#include <QString>

// Qt names every file by a QString made from the file's bytes as UTF-8: a
// path that holds a byte which is no UTF-8 (a home folder named in Latin-1,
// "/home/jos\xe9") comes back with U+FFFD in the byte's place, which names
// another folder, or none. Such a folder is reached through a descriptor
// held open for the whole run: "/proc/self/fd/<n>" is a name Qt keeps
// whole, and the system takes it to the folder itself. The user is shown
// the folder's own path, each byte that is no UTF-8 written as \xHH
// ("/home/jos\xE9"): a folder whose name holds U+FFFD itself ("jos\uFFFD")
// is told apart from it.
namespace FolderNames {

// Whether Qt names the path's bytes whole.
bool nameable(const QByteArray& path);

// A name Qt can use for the folder at path: the path itself when it is
// nameable; else "/proc/self/fd/<n>" of a descriptor left open for the run,
// the folder made first (mode 0700, as the user's folders are) when it is not
// there. "" when it cannot be reached so.
QString reach(const QByteArray& path);

// A name for a folder reach() could not reach, which leads where the path
// does and no further: what stands deepest on the path (the folder that
// refused to hold the rest, or something that is no folder) through a
// descriptor, then the rest of the path, each byte that is no UTF-8 written
// as \xHH. Whatever refused the path's own name refuses this one, so
// nothing is read or made under it, and no folder of a name the user never
// gave appears (as Qt's U+FFFD in the byte's place would make one);
// systemPath() and shown() give the path's own bytes back. "" without /proc.
QString unreachable(const QByteArray& path);

// The bytes the system knows a path by: a name through a descriptor is read
// back as its folder's own path, the \xHH after it as the bytes they stand
// for.
QByteArray systemPath(const QString& path);

// Bytes for the user's eyes: UTF-8 read as such, each byte that is no UTF-8
// written as \xHH.
QString escaped(const QByteArray& bytes);

// A path for the user's eyes: its own separators, a name through a
// descriptor shown as its folder's own path, and bytes that are no UTF-8 as
// escaped() writes them.
QString shown(const QString& path);

}  // namespace FolderNames
