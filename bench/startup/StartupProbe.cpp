// qxztk_startup_probe: one start of the application up to its first frame,
// for the start-up benchmark (see ProbeSupport.h for what it prints).
//
//   qxztk_startup_probe app [MS]    the application as main() starts it; the
//                                   peak memory MS milliseconds after the
//                                   first frame (at once without MS)
//   qxztk_startup_probe keys N      the same, then N keys with speech and key
//                                   clicks on; the peak memory after them
//   qxztk_startup_probe quiet N     the same with speech off
//   qxztk_startup_probe windows N   after the N keys, the editor and the
//                                   memory viewer opened
//   qxztk_startup_probe reopen N    after those, both closed and opened again
//
// The application runs on a fresh configuration folder (no preferences: the
// first start, at 75 %) and ends without its quit sequence, so that nothing of
// the run is kept.

#include "ProbeSupport.h"
#include "face/FaceResources.h"

#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "editor/WEditors.h"
#include "engine/Keys.h"
#include "shell/App.h"
#include "shell/Application.h"
#include "shell/FontConfigWarmUp.h"

#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

// Presses n keys, one every 20 ms, with the key clicks on and speech as
// asked: each press then says what the key does. The digits and a few
// functions, round and round.
void pressKeys(Machine& m, int n, std::function<void()> done, bool speech = true) {
    m.setFlag(Flags::Speech, speech);
    m.sim.bSound = true;
    static const int codes[] = {72, 73, 74, 41, 61, 62, 63, 64, 51, 24, 25, 44};
    auto* timer = new QTimer(qApp);
    auto count = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, qApp, [&m, n, timer, count, done] {
        if (*count == n) {
            timer->stop();
            // Let the last utterance and click go out.
            QTimer::singleShot(500, qApp, done);
            return;
        }
        const int index = KeyTable::indexOfCode(codes[*count % int(std::size(codes))]);
        ++*count;
        Calculator::ButDown(m, index);
        Calculator::ButUp(m, index);
    });
    timer->start(20);
}

// Opens the editor and the memory viewer as their menu items do.
void openWindows(App& app, std::function<void()> done) {
    app.MPrgEditor_Action();
    app.MViewRegisters_Action();
    QTimer::singleShot(500, qApp, done);
}

// Closes both, then opens them again.
void reopenWindows(App& app, std::function<void()> done) {
    if (WEditors* editor = app.editor()) editor->close();
    app.MViewRegisters_Action();
    QTimer::singleShot(300, qApp, [&app, done] { openWindows(app, done); });
}

}  // namespace

int main(int argc, char* argv[]) {
    const qint64 t0 = ProbeSupport::launchNs();
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("app");
    const int count = argc > 2 ? std::atoi(argv[2]) : (mode == "app" ? 0 : 100);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // As main() does, once the folders are set.
    const FontConfigWarmUp fonts;

    Application qapp(argc, argv);
    FaceResources resources;
    resources.faceCache().setFile(FaceCache::standardFile());
    App app(resources, App::platformServices(resources));
    double firstFrameMs = -1;
    QSize window;
    auto finish = [&firstFrameMs, &window] {
        ProbeSupport::report(firstFrameMs, window);
        QCoreApplication::exit(0);
    };
    ProbeSupport::FirstFrame frame([&](QSize size) {
        firstFrameMs = double(ProbeSupport::monotonicNs() - t0) / 1e6;
        window = size;
        if (mode == "app" && count == 0) {
            finish();
        } else if (mode == "app") {
            QTimer::singleShot(count, qApp, finish);
        } else if (mode == "keys") {
            pressKeys(app.machine(), count, finish);
        } else if (mode == "quiet") {
            pressKeys(app.machine(), count, finish, false);
        } else if (mode == "windows") {
            pressKeys(app.machine(), count, [&] { openWindows(app, finish); });
        } else {
            pressKeys(app.machine(), count,
                      [&] { openWindows(app, [&] { reopenWindows(app, finish); }); });
        }
    });
    QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
    return qapp.exec();
}
