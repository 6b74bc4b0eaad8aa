#pragma once

#include <QSemaphore>
#include <QString>
#include <QtGlobal>

#include <functional>

// The end that comes when the display goes: the X server or the Wayland
// compositor dies, an `ssh -X` connection drops, a session ends without a
// session manager to tell us. Qt's platform plugin then writes a warning
// ("The X11 connection broke ...", "The Wayland connection broke ...") and
// ends the process on the spot, from inside the event loop: no quit, no
// signal, no return from exec().
//
// That warning is the last thing the application hears, so this watches
// Qt's messages for it and runs onLost on the event loop's thread before the
// message returns and the process ends (see handle() for a warning said on
// another thread). Every message still reaches the
// handler that was there before, which prints it as usual.
//
// One instance at a time watches: the message handler reaches it through
// the one pointer kept for it. The destructor puts the earlier handler back.
class DisplayLoss {
  public:
    explicit DisplayLoss(std::function<void()> onLost);
    ~DisplayLoss();
    DisplayLoss(const DisplayLoss&) = delete;
    DisplayLoss& operator=(const DisplayLoss&) = delete;

    // Whether Qt says so with this message: the display connection is gone,
    // and the process ends next.
    static bool isLossWarning(QtMsgType type, const QString& message);

  private:
    // How long a thread that heard the warning waits for the saves.
    static constexpr int kWaitMs = 10000;

    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    // Runs onLost once, on the event loop's thread.
    void lose();

    std::function<void()> onLost_;
    QtMessageHandler previous_ = nullptr;
    bool lost_ = false;
    QSemaphore saved_;
};
