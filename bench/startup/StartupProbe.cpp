// qxztk_startup_probe: one start of the application up to its first frame,
// for the start-up benchmark (see ProbeSupport.h for what it prints).
//
//   qxztk_startup_probe app       the application as main() starts it
//   qxztk_startup_probe keys N    the same, then N keys with speech and key
//                                 clicks on; the peak memory after them
//
// The application runs on a fresh configuration folder (no preferences: the
// first start, at 75 %, whose face is 307 x 562) and ends without its quit
// sequence, so that nothing of the run is kept.

#include "ProbeSupport.h"
#include "face/FaceResources.h"

#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "engine/Keys.h"
#include "shell/App.h"
#include "shell/Application.h"

#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

// Presses n keys, one every 20 ms, with speech and the key clicks on: each
// press says what the key does. The digits and a few functions, round and round.
void pressKeys(Machine& m, int n, std::function<void()> done) {
    m.setFlag(Flags::Speech, true);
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

}  // namespace

int main(int argc, char* argv[]) {
    const qint64 t0 = ProbeSupport::launchNs();
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("app");
    const int keys = argc > 2 ? std::atoi(argv[2]) : 100;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    Application qapp(argc, argv);
    FaceResources resources;
    App app(resources, App::platformServices(resources));
    double firstFrameMs = -1;
    auto finish = [&firstFrameMs] {
        ProbeSupport::report(firstFrameMs);
        QCoreApplication::exit(0);
    };
    ProbeSupport::FirstFrame frame([&] {
        firstFrameMs = double(ProbeSupport::monotonicNs() - t0) / 1e6;
        if (mode == "keys")
            pressKeys(app.machine(), keys, finish);
        else
            finish();
    });
    QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
    return qapp.exec();
}
