#pragma once

#include <QString>

// The six kinds of file the calculator reads and writes. On this platform the
// old type and creator codes only tell the kinds apart; what the user sees is
// the extension, which picks the dialog filter and is added to a chosen file
// name that has none.
namespace FileTypes {

struct FileType {
    QString name;
    QString extension;
    QString macType;
    QString macCreator;

    // A chooser filter, "Program (*.pzt)".
    QString filter() const;
    // path with ".extension" added when its file name has no suffix.
    QString withExtension(const QString& path) const;
};

const FileType& Text();
const FileType& FModule();
const FileType& Memory();
const FileType& FProgram();
const FileType& FOverlay();
const FileType& Preference();

}  // namespace FileTypes
