/*
 * Defines the file kinds and turns an item's name or a chosen path into a usable file name. Each
 * kind is a function-local static, built on its first call and kept until the program ends, so the
 * returned references stay valid.
 */
#include "core/FileTypes.h"

#include <QFileInfo>

namespace FileTypes {

QString FileType::filter() const {
    return QStringLiteral("%1 (*.%2)").arg(name, extension);
}

QString FileType::withExtension(const QString& path) const {
    // Any suffix counts, not just this kind's: with "pzt", "prog" becomes "prog.pzt", but
    // "prog.txt" and "v1.2" stay as they are. An empty path stays empty, so a cancelled chooser
    // still reads as cancelled.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
    return path + u'.' + extension;
}

QString FileType::fileName(const QString& itemName) const {
    QString name;
    name.reserve(itemName.size());
    for (const QChar c : itemName)
        name += c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c)
                    ? QChar(u'_')
                    : c;
    // Blanks and dots at either end make names that some systems refuse or
    // hide.
    while (!name.isEmpty() && (name.back() == u' ' || name.back() == u'.'))
        name.chop(1);
    while (!name.isEmpty() && (name.front() == u' ' || name.front() == u'.'))
        name.remove(0, 1);
    // Tested after the trimming, so a name of only dots and blanks also becomes "Untitled", while
    // "A/B." gives "A_B".
    if (name.isEmpty()) name = QStringLiteral("Untitled");
    return name + u'.' + extension;
}

namespace {

FileType make(const char* name, const char* ext, const char* type, const char* creator) {
    return {QString::fromLatin1(name), QString::fromLatin1(ext), QString::fromLatin1(type),
            QString::fromLatin1(creator)};
}

}  // namespace

const FileType& Text() {
    static const FileType t = make("text", "txt", "TEXT", "R*ch");
    return t;
}

const FileType& FModule() {
    static const FileType t = make("Module", "azt", "MOZT", "TVK4");
    return t;
}

const FileType& Memory() {
    static const FileType t = make("Memory", "mzt", "MEZT", "TVK4");
    return t;
}

const FileType& FProgram() {
    static const FileType t = make("Program", "pzt", "PRZT", "TVK4");
    return t;
}

const FileType& FOverlay() {
    static const FileType t = make("Overlay", "ozt", "OVZT", "TVK4");
    return t;
}

const FileType& Preference() {
    static const FileType t = make("Preferences", "prf", "PREF", "TVK4");
    return t;
}

}  // namespace FileTypes
