#include "shell/Application.h"

#include "shell/AppIcon.h"
#include "shell/QtDialogs.h"

#include <QScopeGuard>
#include <QThread>

#include <cstdio>
#include <cstdlib>

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("qxztk simulation"));
    setOrganizationName(QStringLiteral("TVK Software"));
    // Every window shows the icon; the desktop finds the menu entry by name.
    setWindowIcon(AppIcon::icon());
    setDesktopFileName(QStringLiteral("qxztk"));
    // The application ends through its quit sequence only.
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Other threads deliver their own objects' events here too (the
    // accessibility bus's connection, the audio's): the hook and the count
    // belong to the event loop's thread, where the machine and its timers
    // live, and a failure there is reported from it.
    if (QThread::currentThread() != thread())
        return guarded([&] { return QApplication::notify(receiver, event); },
                       [this](const QStringList& stack) {
                           QMetaObject::invokeMethod(
                               this, [this, stack] { fail(stack); }, Qt::QueuedConnection);
                       });
    if (depth_ == 0 && betweenEvents) betweenEvents();
    ++depth_;
    const auto handled = qScopeGuard([this] { --depth_; });
    return guarded([&] { return QApplication::notify(receiver, event); },
                   [this](const QStringList& stack) { fail(stack); });
}

void Application::Event_UnhandledException(Dialogs& dialogs, const QStringList& stack) {
    dialogs.message(QString::number(stack.size() - 1));
    dialogs.message(stack.join(QLatin1Char('\n')));
}

void Application::fail(const QStringList& stack) {
    if (!failing_) {
        failing_ = true;
        if (unhandled) {
            unhandled(stack);
        } else {
            QtDialogs dialogs;
            Event_UnhandledException(dialogs, stack);
        }
    }
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}
