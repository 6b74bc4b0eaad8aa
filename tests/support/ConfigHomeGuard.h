#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// Points one of the user's folders (the environment variable that names it)
// at a fresh temporary folder (or at the given one) for the guard's lifetime.
class HomeFolderGuard {
  public:
    HomeFolderGuard(const char* variable, const QString& folder)
        : variable_(variable),
          path_(folder.isEmpty() ? dir_.path() : folder),
          old_(qgetenv(variable)),
          hadOld_(qEnvironmentVariableIsSet(variable)) {
        qputenv(variable_, path_.toLocal8Bit());
    }
    // The variable set to bytes as they are, which may be no UTF-8.
    HomeFolderGuard(const char* variable, const QByteArray& bytes)
        : variable_(variable),
          path_(QString::fromLocal8Bit(bytes)),
          old_(qgetenv(variable)),
          hadOld_(qEnvironmentVariableIsSet(variable)) {
        qputenv(variable_, bytes);
    }
    ~HomeFolderGuard() {
        if (hadOld_)
            qputenv(variable_, old_);
        else
            qunsetenv(variable_);
    }
    HomeFolderGuard(const HomeFolderGuard&) = delete;
    HomeFolderGuard& operator=(const HomeFolderGuard&) = delete;

    QString path() const { return path_; }

  private:
    const char* variable_;
    QTemporaryDir dir_;
    QString path_;
    QByteArray old_;
    bool hadOld_;
};

// The user's configuration folder, so no test reads or writes the real
// preferences.
class ConfigHomeGuard : public HomeFolderGuard {
  public:
    ConfigHomeGuard() : ConfigHomeGuard(QString()) {}
    explicit ConfigHomeGuard(const QString& folder) : HomeFolderGuard("XDG_CONFIG_HOME", folder) {}
};

// The user's cache folder, so no test writes into the real one.
class CacheHomeGuard : public HomeFolderGuard {
  public:
    CacheHomeGuard() : HomeFolderGuard("XDG_CACHE_HOME", QString()) {}
};
