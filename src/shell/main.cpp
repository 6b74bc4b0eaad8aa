#include "core/AtomicSave.h"
#include "core/EndNotes.h"
#include "core/Preferences.h"
#include "face/FaceResources.h"
#include "printer/model/TapeFile.h"
#include "shell/App.h"
#include "shell/Application.h"
#include "shell/AtSpiPlaces.h"
#include "shell/DisplayLoss.h"
#include "shell/FontConfigWarmUp.h"
#include "shell/QtDialogs.h"
#include "shell/QuitSignals.h"
#include "shell/SingleInstance.h"
#include "shell/UserFolders.h"
#include "shell/XWindowPixels.h"

#include <QFileInfo>
#include <QSessionManager>
#include <QTimer>

int main(int argc, char* argv[]) {
    // Before Qt, or anything else, looks at the user's folders.
    const QString unreached = UserFolders::reachAll();
    // The fonts are read (in the folders just reached) while the rest starts.
    const FontConfigWarmUp fonts;
    Application qapp(argc, argv);
    // What a screen reader or a magnifier reads of the places of windows and
    // controls, in the screen's pixels at any scale.
    AtSpiPlaces places(XWindowPixels::of);
    places.followBridge();
    // One calculator per configuration folder: a second start brings the
    // running one forward and ends. Its questions come before the calculator
    // exists, so that a start from a desktop menu shows why it ends.
    QtDialogs dialogs;
    SingleInstance instance(QFileInfo(General::PrefPath()).absolutePath(), dialogs);
    if (!instance.runs()) {
        const SingleInstance::Outcome outcome = instance.outcome();
        return outcome == SingleInstance::Outcome::Unanswered ||
                       outcome == SingleInstance::Outcome::Blocked
                   ? 1
                   : 0;
    }
    // The folder is this start's alone now: what the saves of a run killed in
    // the middle of one left beside the files goes.
    QStringList ownFiles{General::PrefPath(), TapeFile::automaticPath()};
    const EndNotes endNotes = EndNotes::standard();
    for (const QString& folder : endNotes.folders())
        ownFiles << folder + QLatin1Char('/') + QLatin1String(EndNotes::kFileName);
    for (const QString& file : ownFiles)
        if (!file.isEmpty()) AtomicSave::removeLeftovers(file);
    // SIGTERM, SIGINT and SIGHUP are caught from here on.
    QuitSignals quitSignals;
    // The face's pictures, sounds and cursor, made once for the whole run.
    FaceResources resources;
    // Drawn once, then copied from the user's cache folder at every start.
    resources.faceCache().setFile(FaceCache::standardFile());
    App app(resources, App::platformServices(resources));
    app.tellAtStart(unreached);
    qapp.unhandled = [&app](const QStringList& stack) { app.Event_UnhandledException(stack); };
    // A request to end from outside, answered at once; a second one ends the
    // process whatever still holds it up.
    const auto endUnattended = [&app, &quitSignals](const QString& cause) {
        app.endUnattended(cause);
        quitSignals.release();
    };
    QObject::connect(&quitSignals, &QuitSignals::received, &app,
                     [endUnattended](int signal) { endUnattended(QuitSignals::name(signal)); });
    QObject::connect(&qapp, &QGuiApplication::commitDataRequest, &app,
                     [endUnattended](QSessionManager&) {
                         endUnattended(QStringLiteral("the end of the desktop session"));
                     });
    QObject::connect(&instance, &SingleInstance::raiseRequested, &app, &App::raiseWindow);
    // A display that goes ends the process from inside Qt: the saves come
    // first, then the lock goes, as no destructor runs after.
    const DisplayLoss displayLoss([&app, &instance] {
        app.displayLost();
        instance.release();
    });
    // A signal that comes during the start, when its questions may be open,
    // is acted on there too.
    quitSignals.listen();
    // The open event: the first thing the event loop delivers.
    QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
    return qapp.exec();
}
