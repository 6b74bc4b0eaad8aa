#include "shell/DisplayLoss.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

// The watching instance, for the message handler, which takes no argument
// of its own; null while none watches.
DisplayLoss* gWatch = nullptr;

// The warnings Qt's platform plugins write just before they end the
// process: the X11 plugin (from its event loop, or from the X library's
// handler of a broken connection), then exit(); the Wayland plugin, then
// _exit().
const char* const kLossWarnings[] = {
    "The X11 connection broke",
    "The Wayland connection broke",
    "The Wayland connection experienced a fatal error",
};

}  // namespace

DisplayLoss::DisplayLoss(std::function<void()> onLost) : onLost_(std::move(onLost)) {
    gWatch = this;
    previous_ = qInstallMessageHandler(&DisplayLoss::handle);
}

DisplayLoss::~DisplayLoss() {
    qInstallMessageHandler(previous_);
    gWatch = nullptr;
}

bool DisplayLoss::isLossWarning(QtMsgType type, const QString& message) {
    if (type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg) return false;
    for (const char* warning : kLossWarnings) {
        if (message.startsWith(QLatin1String(warning))) return true;
    }
    return false;
}

void DisplayLoss::handle(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    DisplayLoss* watch = gWatch;
    if (watch && watch->previous_) {
        watch->previous_(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
    if (!watch || !isLossWarning(type, message)) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        watch->lose();
        return;
    }
    // Said on another thread (Wayland's reader): the saves run on the event
    // loop's, and this thread ends the process only after them, or after a
    // while if that thread is held up; the event loop's thread may also
    // come to the same warning itself first, and run them there.
    QMetaObject::invokeMethod(
        app, [watch] { watch->lose(); }, Qt::QueuedConnection);
    watch->saved_.tryAcquire(1, kWaitMs);
}

void DisplayLoss::lose() {
    if (lost_) return;
    lost_ = true;
    onLost_();
    saved_.release();
}
