#pragma once

// What the two start-up probes share: the clock, the peak memory and the
// first frame. Each probe prints one line: the milliseconds from
// QXZTK_PROBE_T0 (a CLOCK_MONOTONIC time in nanoseconds that the parent took
// just before starting the probe; the probe's own main() when it is absent)
// to its first frame, its peak resident memory (VmHWM) in KiB, and the width
// and height of the window it showed.
//
// With QXZTK_PROBE_END_AT_FRAME set, a probe ends the moment it has printed
// its line after the first frame, running no destructor: what it executed up
// to then is the start's whole cost, as a counter of instructions sees it.

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace ProbeSupport {

inline qint64 monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The parent's launch time, or now.
inline qint64 launchNs() {
    const QByteArray text = qgetenv("QXZTK_PROBE_T0");
    return text.isEmpty() ? monotonicNs() : text.toLongLong();
}

inline qint64 peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

inline void report(double firstFrameMs, QSize window) {
    std::printf("%.3f %lld %d %d\n", firstFrameMs, peakKiB(), window.width(), window.height());
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet("QXZTK_PROBE_END_AT_FRAME")) std::_Exit(0);
}

// Calls done() once, with the window's size, on the turn of the event loop
// after the first paint of a window: the picture has then been handed to the
// window system.
class FirstFrame : public QObject {
  public:
    explicit FirstFrame(std::function<void(QSize)> done) : done_(std::move(done)) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            const QSize size = static_cast<QWidget*>(watched)->size();
            QTimer::singleShot(0, this, [this, size] { done_(size); });
        }
        return false;
    }

  private:
    std::function<void(QSize)> done_;
    bool seen_ = false;
};

}  // namespace ProbeSupport
