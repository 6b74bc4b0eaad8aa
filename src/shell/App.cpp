#include "shell/App.h"

#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/KeyEquivalences.h"
#include "core/Machine.h"
#include "engine/Engine.h"
#include "engine/Errors.h"
#include "engine/Speak.h"
#include "face/SoundFiles.h"
#include "shell/AppActions.h"
#include "shell/Application.h"
#include "shell/MBMain.h"
#include "shell/QtClipboard.h"
#include "shell/QtDialogs.h"
#include "shell/QtSoundPlayer.h"
#include "shell/QtSpeaker.h"
#include "shell/QtSystemBeep.h"
#include "shell/QtTimerFactory.h"
#include "shell/ScaleSteps.h"
#include "windows/host/HostManager.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

App::App(FaceResources& resources, Services services, Persistence files)
    : resources_(resources),
      machine_(std::make_unique<Machine>(std::move(services))),
      files_(std::move(files)) {
    exitApplication = [](int code) { QCoreApplication::exit(code); };
    Calculator::Attach(*machine_);
    machine_->setShell(this);
    // The menus exist before any window opens.
    actions_ = std::make_unique<AppActions>(*this);
    menuBar_ = std::make_unique<MBMain>(*actions_);
    for (QAction* a : actions_->all())
        connect(a, &QAction::triggered, this, &App::EnableMenuItems);
    for (QMenu* menu : menuBar_->menus())
        connect(menu, &QMenu::aboutToShow, this, &App::EnableMenuItems);
    hosts_ = std::make_unique<HostManager>(*machine_, resources_, [this] { return quitting_; });
    connect(hosts_.get(), &HostManager::hostCreated, this, &App::dressHost);
}

App::~App() {
    hosts_.reset();  // the face goes before the machine it shows, the bar before its menus
    machine_->sim.TQuit.reset();
    machine_->setShell(nullptr);
}

Services App::platformServices(FaceResources& resources) {
    Services s;
    s.timers = std::make_unique<QtTimerFactory>();
    s.sound = std::make_unique<QtSoundPlayer>(SoundFiles::resolver(resources));
    s.speech = std::make_unique<QtSpeaker>();
    s.beep = std::make_unique<QtSystemBeep>();
    s.dialogs = std::make_unique<QtDialogs>();
    s.clipboard = std::make_unique<QtClipboard>();
    return s;
}

void App::Event_Open() {
    Machine& m = *machine_;
    General::Initialize(m);
    m.sim.TQuit = m.timers().createTimer();
    m.sim.TQuit->action = [this] { QuitSequence(); };
    General::DefaultKeyboard(m);
    if (files_.prefLoad) files_.prefLoad(m);
    if (files_.tapeLoad) files_.tapeLoad(m);
    hosts_->open();
}

void App::Event_UnhandledException(const QStringList& stack) {
    Machine& m = *machine_;
    // The application ends: no timer of the machine fires again, also not
    // inside the report's dialogs.
    m.timers().hold();
    for (const auto& save : {files_.prefSave, files_.tapeSave}) {
        try {
            if (save) save(m);
        } catch (...) {
            // A state the save cannot write is left unsaved; the file keeps
            // what it had.
        }
    }
    Application::Event_UnhandledException(m.dialogs(), stack);
}

void App::startQuit() {
    Timer* t = machine_->sim.TQuit.get();
    if (!t) return;
    t->setMode(Timer::Mode::Single);
    t->reset();
}

bool App::_MFileQuit_Action() {
    Machine& m = *machine_;
    Calculator::Speak(m, QStringLiteral("Closing Calculator"), false);
    m.sim.bOFF = true;
    General::ResetCalcState(m);
    startQuit();
    return true;
}

void App::setScale(int scale) {
    machine_->sim.Scale = scale;
    relayout();
}

void App::relayout() {
    hosts_->refit();
}

bool App::_MViewSmall_Action() {
    setScale(50);
    return false;
}

bool App::_MViewNormal_Action() {
    setScale(75);
    return false;
}

bool App::_MViewFull_Action() {
    setScale(100);
    return false;
}

bool App::_MViewIncrease_Action() {
    setScale(ScaleSteps::Increased(machine_->sim.Scale));
    return false;
}

bool App::_MViewDecrease_Action() {
    setScale(ScaleSteps::Decreased(machine_->sim.Scale));
    return false;
}

bool App::_MViewLayOut_Action() {
    machine_->sim.bLayOut = !machine_->sim.bLayOut;
    relayout();
    return false;
}

bool App::_MViewPrinter_Action() {
    machine_->setFlag(Flags::Printer, !machine_->flag(Flags::Printer));
    relayout();
    return false;
}

bool App::_MViewDefault_Action() {
    hosts_->SwitchView(0);
    return true;
}

bool App::_MViewFloating_Action() {
    hosts_->SwitchView(1);
    return true;
}

bool App::_MViewFrame_Action() {
    hosts_->SwitchView(2);
    return true;
}

bool App::_MViewShowKey_Action() {
    machine_->sim.bButHelp = !machine_->sim.bButHelp;
    return false;
}

void App::EnableMenuItems() {
    const HostWindow* host = hosts_->WApp();
    actions_->EnableMenuItems(*machine_, host ? int(host->kind()) : 0);
}

void App::dressHost(HostWindow* host) {
    // The shortcuts work in every kind of host, with or without a bar.
    host->addActions(actions_->all());
    if (host->kind() == HostWindow::Kind::Main) host->setMenuBar(menuBar_->newBar(host));
    connect(host, &HostWindow::contextMenuRequested, this, &App::showContextualMenu);
    actions_->EnableMenuItems(*machine_, int(host->kind()));
}

QMenu* App::ConstructContextualMenu() {
    HostWindow* host = hosts_->WApp();
    if (!host) return nullptr;
    EnableMenuItems();
    QMenu* menu = menuBar_->ContextualMenu(int(host->kind()), host);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void App::showContextualMenu(const QPoint& globalPos) {
    if (QMenu* menu = ConstructContextualMenu()) menu->popup(globalPos);
}

void App::QuitSequence() {
    Machine& m = *machine_;
    const QStringList question = {QStringLiteral("Save"), QStringLiteral("Discard"),
                                  QStringLiteral("Cancel")};
    // Index-based: a module save may run dialogs, but never unplugs a module.
    for (size_t i = 1; i < m.calc.CModules.size(); ++i) {
        ModuleClass& module = *m.calc.CModules[i];
        if (!module.NeedSave) continue;
        const int answer = m.dialogs().ask(QStringLiteral("Save changes to Application Module:\n") +
                                               module.Name + QStringLiteral(" ?"),
                                           question);
        if (answer == 1) continue;  // Discard
        if (answer != 0) return;    // Cancel: the application keeps running
        // A module that was not written stops the quit as Cancel does, so
        // that its changes are not lost.
        if (!files_.saveModule || !files_.saveModule(m, module)) return;
    }
    if (files_.prefSave && files_.prefSave(m)) {
        if (files_.tapeSave) files_.tapeSave(m);
        quit(0);
        return;
    }
    const int answer = m.dialogs().ask(QStringLiteral("Continue closing the application ?"),
                                       {QStringLiteral("Exit"), QStringLiteral("Cancel")});
    if (answer == 0) quit(0);
}

void App::quit(int code) {
    quitting_ = true;
    if (HostWindow* host = hosts_->WApp()) host->close();
    if (exitApplication) exitApplication(code);
}
