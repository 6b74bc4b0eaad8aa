#pragma once

#include <QString>

// What stands at a path where a file of ours was looked for and something
// else was found, in the words the messages use: "a folder", "a named pipe",
// "a device", "a socket", "a link to a device", "a link to nothing", "a loop
// of links". A device or a pipe is never opened: it could block or never end.
namespace NotAFile {

// "" when a plain file (or a link to one) stands there, or nothing at all.
QString what(const QString& path);

// "<path>\nis <what>, not a file."; "" when what() is.
QString sentence(const QString& path);

}  // namespace NotAFile
