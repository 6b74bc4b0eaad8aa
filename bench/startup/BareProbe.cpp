// qxztk_startup_bare: the yardstick of the start-up benchmark, a bare QWidget
// in a program that links Qt Widgets only, up to its first frame.
//
//   qxztk_startup_bare W H [stay]
//
// The window is W x H (the application's window, menu bar included); with
// "stay" it stays up until it is killed (the benchmark times it from the
// X server then), else it ends after its first frame (see ProbeSupport.h).

#include "ProbeSupport.h"

#include <QApplication>
#include <QWidget>

#include <cstdlib>
#include <cstring>

int main(int argc, char* argv[]) {
    const qint64 t0 = ProbeSupport::launchNs();
    const int width = argc > 2 ? std::atoi(argv[1]) : 307;
    const int height = argc > 2 ? std::atoi(argv[2]) : 581;
    const bool stay = argc > 3 && std::strcmp(argv[3], "stay") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(width, height);
    ProbeSupport::FirstFrame frame([t0, stay](QSize size) {
        ProbeSupport::report(double(ProbeSupport::monotonicNs() - t0) / 1e6, size);
        if (!stay) QCoreApplication::exit(0);
    });
    window.show();
    return app.exec();
}
