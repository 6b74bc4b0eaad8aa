#pragma once

#include <QString>

#include <functional>

class QIODevice;

// Every file the calculator writes goes through here: the bytes go to a
// temporary file beside the target, which replaces the target only after the
// writer reported success and every byte reached the disk. A crash, a full
// disk or a failed write leaves the previous file as it was. A new file gets
// the user's default permissions; an existing one keeps its own.
//
// Only a regular file, or a link to one, is ever replaced (through the link,
// which stays). A device, a pipe, a folder, a link to one of them or a link
// to nothing is refused and left untouched: replacing it would destroy what
// it is, and the user never meant it as a file of ours.
namespace AtomicSave {

enum class Outcome { Written, CannotCreate, WriteFailed };

// body writes the whole file into the device and says whether it succeeded.
Outcome write(const QString& path, const std::function<bool(QIODevice&)>& body);

// Why a save to path could not be made or failed, as far as what stands
// there tells: something that is no file in the file's place, something that
// is no folder in the way of its folder, a folder that takes no new files,
// else a disk that may be full. Several lines, the path first.
QString whyNot(const QString& path);

// Whether a save may go to path: nothing stands there yet, or a regular file
// does, directly or at the end of links.
bool isSaveTarget(const QString& path);

// Removes what saves of path left beside it when their process was killed
// before they were done: the temporary file, named "<file name>." and six
// letters, which a save writes and renames over the file at its end. Only
// regular files of exactly that name go: nothing else, and never what a link
// points to. The one who calls it must be the only writer of path: a save
// under way would lose its temporary file. The number of files removed.
int removeLeftovers(const QString& path);

}  // namespace AtomicSave
