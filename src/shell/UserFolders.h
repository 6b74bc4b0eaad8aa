#pragma once

#include <QString>

// The user's folders that the program finds through the environment, by the
// XDG rules: the configuration folder (the preferences and the tape), the
// cache folder (the sounds and the face's pictures) and the data folder (the
// notes of an end no one answered). A folder whose path Qt cannot name whole
// (FolderNames) is named in the environment, for the rest of the run, by a
// name that it can: every part of the program, and Qt itself, then reads and
// writes the user's real folder.
namespace UserFolders {

// Done first, before anything looks at these folders. What the user must be
// told: each folder that cannot be reached so, and where what belongs there
// goes instead; "" when there is none.
QString reachAll();

}  // namespace UserFolders
