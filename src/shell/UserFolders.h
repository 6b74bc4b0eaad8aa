#pragma once

#include <QString>

// The user's folders that the program finds through the environment, by the
// XDG rules: the configuration folder (the preferences and the tape), the
// cache folder (the sounds and the face's pictures) and the data folder (the
// notes of an end no one answered). A folder whose path Qt cannot name whole
// (FolderNames) is named in the environment, for the rest of the run, by a
// name that it can: every part of the program, and Qt itself, then reads and
// writes the user's real folder. One that cannot be reached is named by one
// that leads no further than the path does (FolderNames::unreachable):
// nothing is read or saved there, nor in a folder of another name, and the
// saves fail as in a folder that cannot be written, each said where it is.
namespace UserFolders {

// Done first, before anything looks at these folders. What the user must be
// told: each folder that cannot be reached so, its name as it is (the bytes
// that are no UTF-8 escaped), and what the run goes without; "" when there
// is none.
QString reachAll();

}  // namespace UserFolders
