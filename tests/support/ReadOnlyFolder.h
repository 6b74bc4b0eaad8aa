#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>
#include <cerrno>
#include <cstring>
#include <string>

// A folder made read-only where it stands (bound read-only onto itself),
// which even root cannot write into, for as long as the object lives. Not
// ready where mounting is not allowed: check ready() and skip.
class ReadOnlyFolder {
  public:
    explicit ReadOnlyFolder(const QString& folder) : ReadOnlyFolder(QFile::encodeName(folder)) {}
    // The folder's path as bytes, which may be no UTF-8.
    explicit ReadOnlyFolder(const QByteArray& folder) : path_(folder) {
        mounted_ = ::mount(path_.constData(), path_.constData(), nullptr, MS_BIND, nullptr) == 0;
        ready_ = mounted_ && ::mount(nullptr, path_.constData(), nullptr,
                                     MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        if (!ready_) error_ = std::strerror(errno);
    }
    ~ReadOnlyFolder() {
        if (mounted_) ::umount2(path_.constData(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ready() const { return ready_; }
    std::string error() const { return error_; }

  private:
    QByteArray path_;
    bool mounted_ = false;
    bool ready_ = false;
    std::string error_;
};
