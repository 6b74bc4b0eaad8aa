#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// Points the user's configuration folder at a fresh temporary folder (or at
// the given one) for the guard's lifetime, so no test reads or writes the real
// preferences.
class ConfigHomeGuard {
  public:
    ConfigHomeGuard() : ConfigHomeGuard(QString()) {}
    explicit ConfigHomeGuard(const QString& folder)
        : path_(folder.isEmpty() ? dir_.path() : folder),
          old_(qgetenv("XDG_CONFIG_HOME")),
          hadOld_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", path_.toLocal8Bit());
    }
    ~ConfigHomeGuard() {
        if (hadOld_)
            qputenv("XDG_CONFIG_HOME", old_);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    ConfigHomeGuard(const ConfigHomeGuard&) = delete;
    ConfigHomeGuard& operator=(const ConfigHomeGuard&) = delete;

    QString path() const { return path_; }

  private:
    QTemporaryDir dir_;
    QString path_;
    QByteArray old_;
    bool hadOld_;
};
