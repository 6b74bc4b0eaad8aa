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
    // The file name a save proposes for an item of this kind named
    // itemName: the name, each character no file name may hold made "_",
    // and the extension; "Untitled" for an item without a name.
    QString fileName(const QString& itemName) const;
};

const FileType& Text();
const FileType& FModule();
const FileType& Memory();
const FileType& FProgram();
const FileType& FOverlay();
const FileType& Preference();

}  // namespace FileTypes
