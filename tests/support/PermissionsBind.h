#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// A file's or a folder's permissions bind the test, also when it runs as
// root, which otherwise reads and searches whatever they say (chmod 000 stops
// no one): the capabilities that pass over them (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH) are lowered from the effective set of the calling
// thread for as long as the object lives, and raised again at its end (they
// stay permitted). The application's reads and saves run on the test's
// thread. Without those capabilities nothing needs lowering. Not ready where
// a file of mode 000 can still be read: check ready() and skip.
class PermissionsBind {
  public:
    PermissionsBind() {
        header_ = {_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
        ready_ = bound();
    }
    ~PermissionsBind() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
    }
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

    bool ready() const { return ready_; }

  private:
    // A file of mode 000 cannot be opened.
    static bool bound() {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("closed")));
        const int made = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0);
        if (made < 0) return false;
        ::close(made);
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return true;
        ::close(fd);
        return false;
    }

    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
    bool ready_ = false;
};
