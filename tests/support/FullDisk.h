#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <csignal>

// A folder where files stop growing part-way, as on a full disk, for tests of
// what a save does then. Two kinds:
// - Tmpfs: a file system of a few KiB mounted on the folder. Mounting needs a
//   privilege that a CI machine may not grant: check ready() and skip.
// - SizeLimit: any folder, with the process's file size limit lowered, so a
//   write past it fails (EFBIG) as one past a full disk does (ENOSPC).
// Files written before fill() are whole; after it, at most `room` more bytes
// go into a new file (on the tmpfs, whole pages of them).
class FullDisk {
  public:
    enum class Kind { Tmpfs, SizeLimit };

    FullDisk(Kind kind, qint64 room) : kind_(kind), room_(room) {
        if (!dir_.isValid()) return;
        if (kind_ == Kind::SizeLimit) {
            ready_ = ::getrlimit(RLIMIT_FSIZE, &oldLimit_) == 0;
            return;
        }
        const QByteArray options = "size=64k,mode=0755";
        mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs",
                           MS_NOSUID | MS_NODEV | MS_NOEXEC, options.constData()) == 0;
        ready_ = mounted_;
    }
    ~FullDisk() {
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
            std::signal(SIGXFSZ, oldHandler_);
        }
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // For a test over both kinds:
    // INSTANTIATE_TEST_SUITE_P(Suite, Fixture, FullDisk::bothKinds(), FullDisk::paramName);
    static auto bothKinds() { return ::testing::Values(Kind::SizeLimit, Kind::Tmpfs); }
    static std::string paramName(const ::testing::TestParamInfo<Kind>& info) {
        return info.param == Kind::Tmpfs ? "Tmpfs" : "SizeLimit";
    }

    bool ready() const { return ready_; }
    QString path() const { return dir_.path(); }
    const char* name() const { return kind_ == Kind::Tmpfs ? "tmpfs" : "file size limit"; }

    // From now on a new file takes at most `room` bytes.
    bool fill() {
        if (kind_ == Kind::SizeLimit) {
            rlimit limit = oldLimit_;
            limit.rlim_cur = rlim_t(room_);
            oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
            limited_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
            return limited_;
        }
        struct statvfs fs {};
        if (::statvfs(QFile::encodeName(dir_.path()).constData(), &fs) != 0) return false;
        const qint64 page = qint64(fs.f_frsize);
        const qint64 free = qint64(fs.f_bavail) * page;
        const qint64 filler = free - room_ / page * page;  // tmpfs gives whole pages
        QFile file(dir_.filePath(QStringLiteral("filler")));
        return filler <= 0 || (file.open(QIODevice::WriteOnly) &&
                               file.write(QByteArray(filler, 'f')) == filler && file.flush());
    }

  private:
    Kind kind_;
    qint64 room_;
    QTemporaryDir dir_;
    bool ready_ = false;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit oldLimit_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// Sets the process's file creation mask for the guard's lifetime.
class UmaskGuard {
  public:
    explicit UmaskGuard(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(old_); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

  private:
    mode_t old_;
};
