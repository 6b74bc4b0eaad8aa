// qxztk_startup_bare: the yardstick of the start-up benchmark, a bare QWidget
// of 307 x 562 (the application's face at its first start) in a program that
// links Qt Widgets only, up to its first frame.

#include "ProbeSupport.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    const qint64 t0 = ProbeSupport::launchNs();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(307, 562);
    ProbeSupport::FirstFrame frame([t0] {
        ProbeSupport::report(double(ProbeSupport::monotonicNs() - t0) / 1e6);
        QCoreApplication::exit(0);
    });
    window.show();
    return app.exec();
}
