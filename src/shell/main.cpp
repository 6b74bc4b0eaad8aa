#include "face/FaceResources.h"
#include "shell/App.h"
#include "shell/Application.h"

#include <QTimer>

int main(int argc, char* argv[]) {
    Application qapp(argc, argv);
    // The face's pictures, sounds and cursor, made once for the whole run.
    FaceResources resources;
    App app(resources, App::platformServices(resources));
    qapp.unhandled = [&app](const QStringList& stack) { app.Event_UnhandledException(stack); };
    // The open event: the first thing the event loop delivers.
    QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
    return qapp.exec();
}
