#pragma once

#include "core/FileTypes.h"

#include <QString>

class Dialogs;

// Every save that lets the user pick the file goes through here, so that a
// file is never replaced without the user being asked about that very name.
namespace SaveChooser {

// The file to write: the name chosen, with the type's extension added when it
// has none; empty when the user cancelled. A chooser that added the extension
// itself has asked about replacing the file already; when the name comes back
// without it, the name with it may be an existing file, and the user is asked
// here ("Replace" or "Cancel"). A cancelled question is a cancelled save.
QString choose(Dialogs& dialogs, const FileTypes::FileType& type, const QString& caption,
               const QString& defaultName);

}  // namespace SaveChooser
