#include "shell/UserFolders.h"

#include "core/FolderNames.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

namespace UserFolders {

namespace {

struct Folder {
    const char* variable;
    // Where it is when the variable names none.
    const char* inHome;
    QStandardPaths::StandardLocation location;
    const char* what;
};

constexpr Folder kFolders[] = {
    {"XDG_CONFIG_HOME", "/.config", QStandardPaths::GenericConfigLocation, "configuration folder"},
    {"XDG_CACHE_HOME", "/.cache", QStandardPaths::GenericCacheLocation, "cache folder"},
    {"XDG_DATA_HOME", "/.local/share", QStandardPaths::GenericDataLocation, "data folder"},
};

}  // namespace

QString reachAll() {
    QStringList told;
    const QByteArray home = qgetenv("HOME");
    for (const Folder& folder : kFolders) {
        QByteArray path = qgetenv(folder.variable);
        if (path.isEmpty()) {
            if (home.isEmpty()) continue;
            path = home + folder.inHome;
        }
        // A relative path is ignored by the rules, and left as it is.
        if (!path.startsWith('/') || FolderNames::nameable(path)) continue;
        if (const QString name = FolderNames::reach(path); !name.isEmpty()) {
            qputenv(folder.variable, QFile::encodeName(name));
            continue;
        }
        told << QStringLiteral(
                    "Your %1\n%2\nhas a name that is not UTF-8, and it cannot be opened. What "
                    "belongs there goes to\n%3\ninstead, where it can be written.")
                    .arg(QLatin1String(folder.what), FolderNames::shown(QFile::decodeName(path)),
                         FolderNames::shown(QStandardPaths::writableLocation(folder.location)));
    }
    return told.join(QStringLiteral("\n\n"));
}

}  // namespace UserFolders
