#include "shell/Application.h"

#include "shell/AppIcon.h"
#include "shell/QtDialogs.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// "binary(_ZN3Foo3barEv+0x1c) [0x...]" with the name demangled.
QString readable(const char* frame) {
    QString text = QString::fromLocal8Bit(frame);
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype plus = text.indexOf(QLatin1Char('+'), open);
    if (open < 0 || plus <= open + 1) return text;
    const QByteArray mangled = text.mid(open + 1, plus - open - 1).toLocal8Bit();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || !name) return text;
    return text.left(open + 1) + QString::fromLocal8Bit(name.get()) + text.mid(plus);
}

}  // namespace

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
    return guarded([&] { return QApplication::notify(receiver, event); },
                   [](const QStringList& stack) { fail(stack); });
}

void Application::Event_UnhandledException(Dialogs& dialogs, const QStringList& stack) {
    dialogs.message(QString::number(stack.size() - 1));
    dialogs.message(stack.join(QLatin1Char('\n')));
}

QStringList Application::callStack() {
    void* frames[64];
    const int count = backtrace(frames, 64);
    QStringList stack;
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                         &std::free);
    for (int i = 1; i < count; ++i)  // without this function's own frame
        stack.append(symbols ? readable(symbols.get()[i]) : QStringLiteral("?"));
    return stack;
}

void Application::fail(const QStringList& stack) {
    QtDialogs dialogs;
    Event_UnhandledException(dialogs, stack);
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}
