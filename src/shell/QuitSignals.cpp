#include "shell/QuitSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>

namespace {

// The pipe's write end for the handler, which can reach nothing else: a
// signal handler takes no argument, so this one value lives outside any
// object. Set before the handlers are installed and cleared after they are
// removed; -1 while no instance catches the signals.
volatile sig_atomic_t gWriteEnd = -1;

extern "C" void onSignal(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe drops the byte: the requests already waiting say the same.
    [[maybe_unused]] const ssize_t written = ::write(gWriteEnd, &number, 1);
    errno = saved;
}

}  // namespace

QuitSignals::QuitSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipe_) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    // Neither end may block: not the handler, not the reader.
    for (int fd : pipe_)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    gWriteEnd = pipe_[1];

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // A system call under way goes on after the handler.
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);

    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    notifier_->setEnabled(false);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &QuitSignals::readPipe);
}

QuitSignals::~QuitSignals() {
    if (pipe_[0] < 0) return;
    release();
    gWriteEnd = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void QuitSignals::release() {
    if (pipe_[0] < 0) return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

QString QuitSignals::name(int signal) {
    switch (signal) {
        case SIGTERM:
            return QStringLiteral("SIGTERM");
        case SIGINT:
            return QStringLiteral("SIGINT");
        case SIGHUP:
            return QStringLiteral("SIGHUP");
        default:
            return QStringLiteral("signal %1").arg(signal);
    }
}

void QuitSignals::listen() {
    if (notifier_) notifier_->setEnabled(true);
}

void QuitSignals::readPipe() {
    unsigned char numbers[16];
    const ssize_t n = ::read(pipe_[0], numbers, sizeof numbers);
    for (ssize_t i = 0; i < n; ++i)
        emit received(numbers[i]);
}
