#pragma once

// The user's folders, for as long as a benchmark run lives: the configuration,
// cache and data folders (XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME) are
// new empty folders, and what they were comes back at the end. A benchmark
// then never reads or writes the user's own files, and starts from a clean
// folder whatever an earlier run, ended or aborted, left in its own.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <optional>
#include <utility>

class BenchFolders {
  public:
    BenchFolders() {
        for (auto& [name, before] : saved_) {
            if (qEnvironmentVariableIsSet(name)) before = qgetenv(name);
            const QString folder = dir_.filePath(QString::fromLatin1(name).toLower());
            QDir().mkpath(folder);
            qputenv(name, QFile::encodeName(folder));
        }
    }
    ~BenchFolders() {
        for (const auto& [name, before] : saved_) {
            if (before)
                qputenv(name, *before);
            else
                qunsetenv(name);
        }
    }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

    bool ok() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    std::array<std::pair<const char*, std::optional<QByteArray>>, 3> saved_{
        {{"XDG_CONFIG_HOME", {}}, {"XDG_CACHE_HOME", {}}, {"XDG_DATA_HOME", {}}}};
};
