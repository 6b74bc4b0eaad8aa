#pragma once

#include <QByteArray>
#include <QString>

// Qt names every file by a QString made from the file's bytes as UTF-8: a
// path that holds a byte which is no UTF-8 (a home folder named in Latin-1,
// "/home/jos\xe9") comes back with U+FFFD in the byte's place, which names
// another folder, or none. Such a folder is reached through a descriptor
// held open for the whole run: "/proc/self/fd/<n>" is a name Qt keeps
// whole, and the system takes it to the folder itself. The user is shown
// the folder's own path, each byte that is no UTF-8 as U+FFFD.
namespace FolderNames {

// Whether Qt names the path's bytes whole.
bool nameable(const QByteArray& path);

// A name Qt can use for the folder at path: the path itself when it is
// nameable; else "/proc/self/fd/<n>" of a descriptor left open for the run,
// the folder made first (mode 0700, as the user's folders are) when it is not
// there. "" when it cannot be reached so.
QString reach(const QByteArray& path);

// The bytes the system knows a path by: a name through a descriptor is read
// back as its folder's own path.
QByteArray systemPath(const QString& path);

// A path for the user's eyes: its own separators, and a name through a
// descriptor shown as its folder's own path.
QString shown(const QString& path);

}  // namespace FolderNames
