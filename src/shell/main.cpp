#include "face/FaceResources.h"
#include "shell/App.h"
#include "shell/Application.h"
#include "shell/QuitSignals.h"

#include <QSessionManager>
#include <QTimer>

int main(int argc, char* argv[]) {
    Application qapp(argc, argv);
    // SIGTERM, SIGINT and SIGHUP are caught from here on; they are acted on
    // once the calculator is up.
    QuitSignals quitSignals;
    // The face's pictures, sounds and cursor, made once for the whole run.
    FaceResources resources;
    App app(resources, App::platformServices(resources));
    qapp.unhandled = [&app](const QStringList& stack) { app.Event_UnhandledException(stack); };
    QObject::connect(&quitSignals, &QuitSignals::received, &app, &App::quitRequested);
    QObject::connect(&qapp, &QGuiApplication::commitDataRequest, &app,
                     [&app](QSessionManager&) { app.commitData(); });
    // The open event: the first thing the event loop delivers.
    QTimer::singleShot(0, &app, [&app, &quitSignals] {
        app.Event_Open();
        quitSignals.listen();
    });
    return qapp.exec();
}
