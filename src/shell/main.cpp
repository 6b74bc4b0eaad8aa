#include "shell/App.h"
#include "shell/Application.h"

#include <QTimer>

int main(int argc, char* argv[]) {
    Application qapp(argc, argv);
    App app(App::platformServices());
    // The open event: the first thing the event loop delivers.
    QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
    return qapp.exec();
}
