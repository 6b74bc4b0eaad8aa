#include "core/ColdStart.h"
#include "core/Machine.h"
#include "engine/Engine.h"
#include "face/SoundFiles.h"
#include "shell/QtClipboard.h"
#include "shell/QtDialogs.h"
#include "shell/QtSoundPlayer.h"
#include "shell/QtSpeaker.h"
#include "shell/QtSystemBeep.h"
#include "shell/QtTimerFactory.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qxztk simulation"));
    QApplication::setOrganizationName(QStringLiteral("TVK Software"));

    Services services;
    services.timers = std::make_unique<QtTimerFactory>();
    services.sound = std::make_unique<QtSoundPlayer>(SoundFiles::resolver());
    services.speech = std::make_unique<QtSpeaker>();
    services.beep = std::make_unique<QtSystemBeep>();
    services.dialogs = std::make_unique<QtDialogs>();
    services.clipboard = std::make_unique<QtClipboard>();
    Machine machine(std::move(services));
    General::Initialize(machine);
    Calculator::Attach(machine);

    QWidget window;
    window.setWindowTitle(QStringLiteral("qxztk simulation"));
    window.resize(307, 562);
    window.show();
    return app.exec();
}
