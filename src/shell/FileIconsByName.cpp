/*
 * Tells a chooser's icons and type names from the entry's kind, then from its name through the
 * MIME database.
 */
#include "shell/FileIconsByName.h"

#include <QMimeDatabase>

namespace {

// The type a file's name tells; the default type when it tells none.
QMimeType typeByName(const QFileInfo& info) {
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

}  // namespace

QIcon FileIconsByName::icon(const QFileInfo& info) const {
    // Root goes first, since a root is a directory too and would show as a folder.
    if (info.isRoot()) return icon(Drive);
    if (info.isDir()) return icon(Folder);
    const QMimeType mime = typeByName(info);
    // Falls back from the type's own icon to its generic one, then the plain file icon.
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File)));
}

QString FileIconsByName::type(const QFileInfo& info) const {
    if (info.isRoot()) return QStringLiteral("Drive");
    if (info.isDir()) return QStringLiteral("Folder");
    const QMimeType mime = typeByName(info);
    if (!mime.isDefault()) return mime.comment();
    const QString suffix = info.suffix();
    // An unknown "a.q7z" gives "Q7Z File".
    return suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File");
}
