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
    // What a run without it does not have.
    const char* without;
};

constexpr Folder kFolders[] = {
    {"XDG_CONFIG_HOME", "/.config", QStandardPaths::GenericConfigLocation, "configuration folder",
     "The calculator starts from its built-in settings, and the memory and the paper tape of "
     "this run cannot be saved there: the quit says what it keeps elsewhere."},
    {"XDG_CACHE_HOME", "/.cache", QStandardPaths::GenericCacheLocation, "cache folder",
     "The face's pictures are drawn anew at every start."},
    {"XDG_DATA_HOME", "/.local/share", QStandardPaths::GenericDataLocation, "data folder", ""},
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
        const QString refused =
            QStringLiteral("Your %1\n%2\nhas a name that is not UTF-8, and it cannot be opened")
                .arg(QLatin1String(folder.what), FolderNames::escaped(path));
        // Read back by Qt, the name would lead to another folder, one with
        // U+FFFD in its name, made at the first save.
        if (const QString nowhere = FolderNames::unreachable(path); !nowhere.isEmpty()) {
            qputenv(folder.variable, QFile::encodeName(nowhere));
            told << (refused + QStringLiteral(": nothing is read from it or saved in it.\n") +
                     QLatin1String(folder.without))
                        .trimmed();
            continue;
        }
        told << refused +
                    QStringLiteral(". What belongs there goes to\n%1\ninstead.")
                        .arg(FolderNames::shown(QStandardPaths::writableLocation(folder.location)));
    }
    return told.join(QStringLiteral("\n\n"));
}

}  // namespace UserFolders
