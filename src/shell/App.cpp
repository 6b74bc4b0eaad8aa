#include "shell/App.h"

#include "controls/MenuAction.h"
#include "controls/MenuTarget.h"
#include "controls/ScreenFit.h"
#include "controls/SingleWindow.h"
#include "core/ColdStart.h"
#include "core/ContinuousSave.h"
#include "core/CurrentOverlay.h"
#include "core/FaceView.h"
#include "core/FileTypes.h"
#include "core/Flags.h"
#include "core/FolderNames.h"
#include "core/KeyEquivalences.h"
#include "core/Machine.h"
#include "core/Preferences.h"
#include "core/UnattendedDialogs.h"
#include "core/UnsavedItem.h"
#include "editor/EditorTabPanel.h"
#include "editor/WEditors.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Entry.h"
#include "engine/Errors.h"
#include "engine/Keys.h"
#include "engine/Speak.h"
#include "face/FaceResources.h"
#include "face/SoundFiles.h"
#include "face/model/FaceScale.h"
#include "memview/WMemory.h"
#include "printer/WPrinting.h"
#include "printer/model/TapeFile.h"
#include "shell/AppActions.h"
#include "shell/Application.h"
#include "shell/EditCommands.h"
#include "shell/EditWindows.h"
#include "shell/EndLeftovers.h"
#include "shell/FileCommands.h"
#include "shell/MBMain.h"
#include "shell/MediaServices.h"
#include "shell/MenuRouting.h"
#include "shell/MenuStates.h"
#include "shell/ProgramCommands.h"
#include "shell/QtClipboard.h"
#include "shell/QtDialogs.h"
#include "shell/QtSystemBeep.h"
#include "shell/QtTimerFactory.h"
#include "shell/ScaleSteps.h"
#include "shell/SelectMenus.h"
#include "shell/WPref.h"
#include "shell/WatchedDialogs.h"
#include "windows/host/HostManager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>

App::App(FaceResources& resources, Services services, Persistence files)
    : resources_(resources),
      machine_(std::make_unique<Machine>(watched(std::move(services)))),
      files_(std::move(files)) {
    exitApplication = [](int code) { QCoreApplication::exit(code); };
    Calculator::Attach(*machine_);
    connect(&machine_->changes(), &MachineChanges::changed, this, &App::machineChanged);
    // The menus exist before any window opens.
    actions_ = std::make_unique<AppActions>(*this);
    // A menu command may change what the preferences file keeps without a
    // change of the machine (the scale, the memory viewer shown).
    connect(actions_.get(), &AppActions::commandRun, this, &App::settingsChanged);
    menuBar_ = std::make_unique<MBMain>(*actions_, *machine_);
    // The items' states are set as soon as the menus hold them.
    menuBar_->onBuilt = [this] { EnableMenuItems(); };
    for (QMenu* menu : menuBar_->menus())
        connect(menu, &QMenu::aboutToShow, this, &App::EnableMenuItems);
    // What changed in the last event, for a dialog that the next one opens
    // before the machine's change notice could come.
    if (auto* qapp = dynamic_cast<Application*>(QCoreApplication::instance()))
        qapp->betweenEvents = [this] {
            if (continuousSave_) continuousSave_->betweenEvents();
        };
    if (auto* qapp = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qapp->installEventFilter(this);
        connect(qapp, &QApplication::focusChanged, this, &App::EnableMenuItems);
        connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &App::EnableMenuItems);
    }
    hosts_ = std::make_unique<HostManager>(*machine_, settings_, resources_,
                                           [this] { return quitting_; });
    connect(hosts_.get(), &HostManager::hostCreated, this, &App::dressHost);
    // The memory viewer stands beside the host: a face grown to the screen
    // leaves it room there.
    hosts_->setBeside([this] {
        const HostWindow* host = hosts_->WApp();
        if (!wMemory_ || !wMemory_->isVisible() || !host) return 0;
        return wMemory_->screen() == host->screen() ? wMemory_->frameGeometry().width() : 0;
    });
    // ... and stays there as the host grows or shrinks (the paper tape, the
    // layout, the size).
    connect(hosts_.get(), &HostManager::refitted, this, [this](const QRect& before) {
        HostWindow* host = hosts_->WApp();
        if (wMemory_ && wMemory_->isVisible() && host)
            ScreenFit::keepBeside(*wMemory_, *host, before);
    });
}

App::~App() {
    if (auto* qapp = dynamic_cast<Application*>(QCoreApplication::instance()))
        qapp->betweenEvents = nullptr;
    continuousSave_.reset();
    // The windows going below move the focus: no update from here on.
    if (QCoreApplication* qapp = QCoreApplication::instance()) {
        qapp->removeEventFilter(this);
        disconnect(qapp, nullptr, this, nullptr);
        if (qobject_cast<QApplication*>(qapp))
            disconnect(QApplication::clipboard(), nullptr, this, nullptr);
    }
    delete wEditors_.data();
    // The viewer goes without closing: an open viewer stays marked open.
    delete wMemory_.data();
    hosts_.reset();  // the face goes before the machine it shows, the bar before its menus
    // Timers go before the machine's factory that made them.
    TQuit_.reset();
}

Services App::watched(Services services) {
    // The messages of the start stand over the place where the calculator
    // will open.
    if (auto* boxes = dynamic_cast<QtDialogs*>(services.dialogs.get()))
        boxes->placeBeforeWindows([this] { return hosts_ ? hosts_->openingFrame() : QRect(); });
    if (services.dialogs) {
        auto dialogs = std::make_unique<WatchedDialogs>(std::move(services.dialogs),
                                                        [this] { EnableMenuItems(); });
        watchedDialogs_ = dialogs.get();
        services.dialogs = std::move(dialogs);
    }
    return services;
}

Services App::platformServices(FaceResources& resources) {
    Services s;
    s.timers = std::make_unique<QtTimerFactory>();
    s.sound = MediaServices::soundPlayer(SoundFiles::resolver(resources));
    s.speech = MediaServices::speaker();
    s.beep = std::make_unique<QtSystemBeep>();
    s.dialogs = std::make_unique<QtDialogs>();
    s.clipboard = std::make_unique<QtClipboard>();
    return s;
}

void App::Event_Open() {
    // Ended before it started: nothing of the user's is loaded, nothing shows.
    if (quitting_) return;
    Machine& m = *machine_;
    // A start that ends before it has finished changes no file: what it read
    // stays in place, for the next start to find and tell of again.
    const auto settle = qScopeGuard([this] {
        if (started_)
            machine_->kept.keep();
        else
            machine_->kept.undo();
    });
    if (!startNote_.isEmpty()) {
        m.dialogs().message(startNote_);
        if (quitting_) return;
    }
    General::Initialize(m);
    settings_.coldStart();
    TQuit_ = m.timers().createTimer();
    TQuit_->action = [this] { QuitSequence(); };
    General::DefaultKeyboard(m);
    if (files_.prefLoad) files_.prefLoad(m, settings_);
    General::SettleOverlay(m);
    // The loads tell of damaged files in dialogs, which a request to end
    // may have come through.
    if (quitting_) return;
    if (files_.tapeLoad) files_.tapeLoad(m);
    showEndNotes();
    if (quitting_) return;
    hosts_->open();
    // A request to end that came while the window opened saved nothing.
    if (quitting_) return;
    started_ = true;
    if (files_.prefImage && files_.prefStore) {
        continuousSave_ = std::make_unique<ContinuousSave>(
            m, ContinuousSave::Files{
                   [this] { return files_.prefImage(*machine_, settings_); },
                   [this](const QByteArray& image) { return files_.prefStore(*machine_, image); },
                   [this] { return files_.tapeSave && files_.tapeSave(*machine_); },
                   [this](UnsavedNotice::State state) {
                       memoryNotice_ = state;
                       showNotices();
                   },
                   [this](UnsavedNotice::State state) {
                       tapeNotice_ = state;
                       showNotices();
                   }});
        continuousSave_->start();
        continuousSave_->rewrite(m.kept.keptAside(General::PrefPath()),
                                 m.kept.keptAside(TapeFile::automaticPath()));
    }
}

void App::showNotices() {
    if (HostWindow* host = hosts_->WApp())
        host->setNotice(UnsavedNotice::text(memoryNotice_, tapeNotice_));
}

void App::settingsChanged() {
    if (continuousSave_) continuousSave_->settingsChanged();
}

void App::placesChanged() {
    if (continuousSave_) continuousSave_->placesChanged();
}

void App::showEndNotes() {
    if (!files_.endNotes) return;
    const QString notes = files_.endNotes->pending();
    if (notes.isEmpty()) return;
    // The files kept are looked for in a folder the user may never see: the
    // next memory, program, overlay or module chooser opens there.
    machine_->sim.KeptFolder = files_.endNotes->keptFolder(notes, QStringLiteral("Unsaved "));
    machine_->dialogs().message(notes);
    // Ended while they showed, they come again at the next start.
    if (!quitting_) files_.endNotes->forget();
}

void App::Event_UnhandledException(const QStringList& stack) {
    Machine& m = *machine_;
    // The application ends: no timer of the machine fires again, also not
    // inside the report's dialogs.
    m.timers().hold();
    if (continuousSave_) continuousSave_->stop();
    // Before the start is over the state is not all the user's: the files
    // hold it as it was.
    if (!started_) {
        Application::Event_UnhandledException(m.dialogs(), stack);
        return;
    }
    const std::function<bool()> steps[] = {
        // An entry open ends first, as at the quit, through the range test:
        // the file holds what ENTER would have entered. Should that throw,
        // the memory is still saved, and its load clamps a number beyond.
        [&] { return Calculator::CloseEntry(m, Calculator::EntryEnd::Other) == 0; },
        [&] { return files_.prefSave && files_.prefSave(m, settings_); },
        [&] { return files_.tapeSave && files_.tapeSave(m); },
        // The editor's drafts are no part of the memory saved: each goes to a
        // file of its own, which the next start names.
        [&] {
            if (!files_.endNotes) return true;
            const UnsavedItem::Kept kept = keepBesideNotes(UnsavedItem::drafts(General::Drafts(m)));
            if (kept.notes.isEmpty()) return true;
            QStringList notes{
                QStringLiteral("The application ended on %1 on an error it could not handle.")
                    .arg(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat))};
            notes << kept.notes;
            if (kept.any) notes << UnsavedItem::howBack();
            return files_.endNotes->add(notes.join(QStringLiteral("\n\n")));
        }};
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
            // A state the save cannot write is left unsaved; the file keeps
            // what it had.
        }
    }
    Application::Event_UnhandledException(m.dialogs(), stack);
}

void App::startQuit() {
    Timer* t = TQuit_.get();
    if (!t) return;
    t->setMode(Timer::Mode::Single);
    t->reset();
}

bool App::MFileQuit_Action() {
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

bool App::MViewDecrease_Action() {
    // From the size shown, which a small screen may hold below the size set.
    setScale(ScaleSteps::Decreased(FaceScale::shown(*machine_)));
    return false;
}

bool App::MViewFloating_Action() {
    hosts_->SwitchView(HostWindow::Kind::Float);
    return true;
}

bool App::MViewFull_Action() {
    setScale(ScaleSteps::kFull);
    return false;
}

bool App::MViewDefault_Action() {
    hosts_->SwitchView(HostWindow::Kind::Main);
    return true;
}

bool App::MViewFrame_Action() {
    hosts_->SwitchView(HostWindow::Kind::Box);
    return true;
}

bool App::MViewLayOut_Action() {
    machine_->sim.bLayOut = !machine_->sim.bLayOut;
    relayout();
    return false;
}

bool App::MViewIncrease_Action() {
    // A face shown below the size set has no room to grow: the size set
    // stays, for a larger screen.
    setScale(std::max(machine_->sim.Scale, ScaleSteps::Increased(FaceScale::shown(*machine_))));
    return false;
}

bool App::MViewPrinter_Action() {
    machine_->setFlag(Flags::Printer, !machine_->flag(Flags::Printer));
    relayout();
    return false;
}

bool App::MViewRegisters_Action() {
    settings_.bMemView = !settings_.bMemView;
    if (!settings_.bMemView) {
        if (wMemory_) wMemory_->close();
        return false;
    }
    WMemory* viewer = memoryViewer(false);
    // Beside the host with its top and height, before it shows: flush against
    // its right side, or moved inside the host's screen where it would run
    // past it.
    if (const HostWindow* host = hosts_->WApp()) {
        viewer->resize(ScreenFit::fitted(*viewer, QSize(viewer->width(), host->height()),
                                         host->screen(), host));
        ScreenFit::placeBeside(*viewer, *host);
    }
    viewer->showLeavingKeyboard();
    viewer->ShowFields();
    return false;
}

WMemory* App::memoryViewer(bool show) {
    if (!wMemory_) {
        wMemory_ =
            new WMemory(*machine_, settings_, resources_, menuBar_->item(MenuId::MPrgEditor));
        shareActions(wMemory_);
        connect(wMemory_, &WMemory::editorRequested, this, [this] { openEditor(); });
        connect(wMemory_, &WMemory::placeChanged, this, &App::placesChanged);
        if (show) wMemory_->showLeavingKeyboard();
    }
    return wMemory_;
}

WMemory* App::openViewer() const {
    return wMemory_.data();
}

void App::showViewer(bool visible) {
    if (!settings_.bMemView) return;
    WMemory* viewer = memoryViewer(visible);
    if (visible)
        viewer->showLeavingKeyboard();
    else
        viewer->hide();
}

void App::machineChanged(Aspects what) {
    const Machine& m = *machine_;
    if (what & Aspect::Power) showViewer(!m.sim.bOFF);
    // A viewer left open at the last quit comes back with the first change,
    // at its saved place; an open one follows the notice itself.
    if (settings_.bMemView && !wMemory_ && (what & MachineChanges::kCalculatorState))
        memoryViewer()->scheduleRefresh();
    if (what & (MachineChanges::kCalculatorState | Aspect::FaceShape)) updMenuBar();
    if (what & Aspect::Quit) startQuit();
}

bool App::MViewShowKey_Action() {
    // The keys show their help tags while this is on.
    machine_->sim.bButHelp = !machine_->sim.bButHelp;
    return false;
}

bool App::MViewNormal_Action() {
    setScale(ScaleSteps::kNormal);
    return false;
}

bool App::MViewSmall_Action() {
    setScale(ScaleSteps::kSmall);
    return false;
}

// The Edit commands: About and Preferences show their windows; Clear, Copy,
// Cut and Paste move text between the clipboard and X, ALPHA or the display;
// Reset Calculator is the cold start with "MEMORY LOST".
bool App::MEditAbout_Action() {
    return EditWindows::MEditAbout(wAbout_, resources_, hosts_->WApp());
}

bool App::MEditPref_Action() {
    const bool fresh = !wPref_;
    const bool handled = EditWindows::MEditPref(wPref_, *machine_, resources_, hosts_->WApp());
    // The settings go to the preferences file with the memory.
    if (fresh && wPref_) connect(wPref_, &WPref::stored, this, &App::settingsChanged);
    return handled;
}

bool App::MEditClear_Action() {
    return EditCommands::MEditClear(*machine_);
}

bool App::MEditCopy_Action() {
    return EditCommands::MEditCopy(*machine_);
}

bool App::MEditCut_Action() {
    return EditCommands::MEditCut(*machine_);
}

bool App::MEditPaste_Action() {
    return EditCommands::MEditPaste(*machine_);
}

bool App::MEditReset_Action() {
    return EditCommands::MEditReset(*machine_, settings_);
}

// The File commands: the text export and the printout show the print and
// export window in their mode; the import reads an export back; the memory
// file commands save the registers, the program memory or both, and load a
// memory file.
bool App::MFileExport_Action() {
    return FileCommands::MFileExport(*machine_,
                                     [this](PrintingMode mode) { return showPrinting(mode); });
}

bool App::MFileImport_Action() {
    return FileCommands::MFileImport(*machine_);
}

bool App::MFileLoadMem_Action() {
    return FileCommands::MFileLoadMem(*machine_);
}

bool App::MFilePrint_Action() {
    return FileCommands::MFilePrint(*machine_,
                                    [this](PrintingMode mode) { return showPrinting(mode); });
}

// A new window every time, shown modally: it starts from its fresh state.
// The calculator's timers wait while it is open.
PrintingDone App::showPrinting(PrintingMode mode) {
    if (wPrinting_) {
        wPrinting_->raise();
        wPrinting_->activateWindow();
        return PrintingDone::Unused;
    }
    const GatedTimers::Hold hold(machine_->timers());
    WPrinting dialog(*machine_, settings_, resources_, mode, hosts_->WApp());
    wPrinting_ = &dialog;
    dialog.exec();
    return dialog.done();
}

bool App::MFileSaveMem_Action() {
    return FileCommands::MFileSaveMem(*machine_);
}

bool App::MFileSavePrg_Action() {
    return FileCommands::MFileSavePrg(*machine_);
}

bool App::MFileSaveAll_Action() {
    return FileCommands::MFileSaveAll(*machine_);
}

// The Modules, Overlays and Programs commands: Show Editor opens the editor on
// its page; the others load, save, remove and plug the records of program
// memory.
bool App::MModClearAll_Action() {
    return ProgramCommands::MModClearAll(*machine_);
}

bool App::MModDelSel_Action() {
    return ProgramCommands::MModDelSel(*machine_);
}

bool App::MModEditor_Action() {
    showEditor(2);
    return false;
}

bool App::MModLoad_Action() {
    return ProgramCommands::MModLoad(*machine_);
}

bool App::MOvlClearAll_Action() {
    return ProgramCommands::MOvlClearAll(*machine_);
}

bool App::MOvlClrASN_Action() {
    return ProgramCommands::MOvlClrASN(*machine_);
}

bool App::MOvlDelSel_Action() {
    return ProgramCommands::MOvlDelSel(*machine_);
}

bool App::MOvlEditor_Action() {
    showEditor(1);
    return false;
}

bool App::MOvlLoad_Action() {
    return ProgramCommands::MOvlLoad(*machine_);
}

bool App::MOvlSave_Action() {
    return ProgramCommands::MOvlSave(*machine_);
}

bool App::MPrgClearAll_Action() {
    return ProgramCommands::MPrgClearAll(*machine_);
}

bool App::MPrgDelSel_Action() {
    return ProgramCommands::MPrgDelSel(*machine_);
}

bool App::MPrgEditor_Action() {
    showEditor(0);
    return false;
}

bool App::MPrgLoad_Action() {
    return ProgramCommands::MPrgLoad(*machine_);
}

bool App::MPrgSave_Action() {
    return ProgramCommands::MPrgSave(*machine_);
}

QString App::selectTag(MenuId array, int index) const {
    const QAction* a = menuBar_->item(array, index);
    return a ? a->data().toString() : QString();
}

bool App::MModules_Action(int index) {
    SelectMenus::chooseModule(*machine_, selectTag(MenuId::MModules, index));
    General::ResetCalcState(*machine_);
    return false;
}

bool App::MOverlays_Action(int index) {
    SelectMenus::chooseOverlay(*machine_, selectTag(MenuId::MOverlays, index));
    General::ResetCalcState(*machine_);
    return false;
}

bool App::MPrograms_Action(int index) {
    SelectMenus::chooseProgram(*machine_, selectTag(MenuId::MPrograms, index));
    General::ResetCalcState(*machine_);
    return false;
}

void App::setFormat(bool fix, bool eng) {
    machine_->setFlag(Flags::Fix, fix);
    machine_->setFlag(Flags::Eng, eng);
    Calculator::Display(*machine_);
}

bool App::MForSci_Action() {
    setFormat(false, false);
    return true;
}

bool App::MDecimals_Action(int index) {
    // The count is the chosen item's caption, "0" to "9".
    const QAction* a = menuBar_->item(MenuId::MDecimals, index);
    if (!a) return true;
    const int n = a->text().toInt();
    Machine& m = *machine_;
    m.setFlag(Flags::Digits8, n & 8);
    m.setFlag(Flags::Digits4, n & 4);
    m.setFlag(Flags::Digits2, n & 2);
    m.setFlag(Flags::Digits1, n & 1);
    Calculator::Display(m);
    return true;
}

bool App::MForEng_Action() {
    setFormat(false, true);
    return true;
}

bool App::MForFix_Action() {
    setFormat(true, false);
    return true;
}

HostWindow::Kind App::hostKind() const {
    const HostWindow* host = hosts_ ? hosts_->WApp() : nullptr;
    return host ? host->kind() : HostWindow::Kind::Main;
}

void App::EnableMenuItems() {
    refreshMenuItems(true);
}

bool App::modalOpen() const {
    return (watchedDialogs_ && watchedDialogs_->open()) || MenuRouting::modalBlocks();
}

void App::refreshMenuItems(bool readClipboard) {
    // Items not made yet get their states when they are (the focus moves
    // before the first frame, and the menus are made after it).
    if (!menuBar_ || !menuBar_->built()) return;
    const bool clipboardText =
        readClipboard ? !machine_->clipboard().text().isEmpty() : menuInputs_.clipboardText;
    menuInputs_ = MenuRules::inputs(*machine_, settings_, hostKind(), clipboardText);
    // The targets' rules, the front window's first, so that the focused
    // control's come last and win.
    MenuStates decided;
    const QList<MenuTarget*> targets = MenuRouting::targets();
    for (auto t = targets.rbegin(); t != targets.rend(); ++t)
        (*t)->enableMenuItems(decided);
    const bool hostRules = !MenuRouting::frontWindow();
    const bool modal = modalOpen();
    for (QAction* a : menuBar_->namedItems()) {
        const MenuId id = *MenuAction::idOf(a);
        MenuRules::ItemState s;
        const AppActions::Row* row = AppActions::row(id);
        s.enabled = !row || row->autoEnabled;
        if (hostRules) {
            if (const auto rule = MenuRules::host(menuInputs_, id, AppActions::indexOf(a)))
                s = MenuStates::merged(s, *rule);
        }
        if (const MenuRules::ItemState* own = decided.find(id)) s = MenuStates::merged(s, *own);
        a->setEnabled(*s.enabled && !modal);
        if (s.checked) {
            a->setCheckable(true);
            a->setChecked(*s.checked);
        }
        if (s.caption) a->setText(*s.caption);
    }
    // The Select submenus list what program memory holds now.
    menuBar_->setSelectEnabled(!modal);
    menuBar_->refreshSelect();
}

void App::updMenuBar() {
    if (!menuBar_) return;
    // Items not made yet get their states and entries when they are.
    if (!menuBar_->built()) return;
    if (MenuRules::inputs(*machine_, settings_, hostKind(), menuInputs_.clipboardText) !=
        menuInputs_)
        refreshMenuItems(false);
    else
        menuBar_->refreshSelect();
}

bool App::eventFilter(QObject* watched, QEvent* event) {
    // The turn after the first window's first paint: what no one has seen yet.
    if (!firstFrame_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        firstFrame_ = true;
        QTimer::singleShot(0, this, [this] { menuBar_->buildContents(); });
    }
    // A modal window opened or closed over a window of the application (Qt
    // blocks and unblocks each): the menus go off behind it and on again.
    if ((event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
        EnableMenuItems();
    // The event passes from the window to the focused widget and up its
    // parents: once per key is enough.
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
        watched == (QApplication::focusWidget() ? QApplication::focusWidget()
                                                : QApplication::activeWindow())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
            // A shortcut keyed before the menus were made finds its item's
            // state decided all the same: making them decides the states.
            if (!menuBar_->built())
                menuBar_->buildContents();
            else
                EnableMenuItems();
        }
    }
    return QObject::eventFilter(watched, event);
}

void App::shareActions(QWidget* window) {
    window->addActions(actions_->all());
}

// The editor shows the program memory with the line being keyed in it; an
// ALPHA or number entry, a prompt or a message stay as they are: opening and
// closing the editor changes nothing.
WEditors* App::showEditor(int page) {
    if (Calculator::RecordOpenLine(*machine_)) Calculator::Display(*machine_);
    return openEditor(page);
}

WEditors* App::openEditor(int page) {
    const bool fresh = !wEditors_;
    WEditors* editor =
        SingleWindow::instance(wEditors_, *machine_, settings_, resources_, hosts_->WApp());
    if (fresh) {
        shareActions(editor);
        editor->setMenuBar(menuBar_->newBar(editor));
        connect(editor, &WEditors::draftChanged, this, &App::settingsChanged);
    }
    if (editor->isVisible()) editor->raise();
    editor->show();
    editor->activateWindow();
    if (page >= 0) {
        // The page is set before the tab, so the change asks nothing about
        // the page that was shown.
        editor->setCurrPage(page);
        editor->TabPanel1()->setCurrentIndex(page);
    }
    EnableMenuItems();
    return editor;
}

WEditors* App::editor() const {
    return wEditors_.data();
}

void App::dressHost(HostWindow* host) {
    // The shortcuts work in every kind of host, with or without a bar.
    shareActions(host);
    if (host->kind() == HostWindow::Kind::Main) host->setMenuBar(menuBar_->newBar(host));
    connect(host, &HostWindow::contextMenuRequested, this, &App::showContextualMenu);
    connect(host, &HostWindow::minimized, this, [this] { showViewer(false); });
    connect(host, &HostWindow::quitRequested, this, &App::startQuit);
    connect(host, &HostWindow::placeChanged, this, &App::placesChanged);
    host->setNotice(UnsavedNotice::text(memoryNotice_, tapeNotice_));
    // Before the first frame the menus are still empty: their items, and
    // the items' states, come once it is on screen.
    if (menuBar_->built()) EnableMenuItems();
}

QMenu* App::ConstructContextualMenu() {
    HostWindow* host = hosts_->WApp();
    if (!host) return nullptr;
    EnableMenuItems();
    QMenu* menu = menuBar_->ContextualMenu(host->kind(), host);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void App::showContextualMenu(const QPoint& globalPos) {
    if (QMenu* menu = ConstructContextualMenu()) menu->popup(globalPos);
}

void App::endUnattended(const QString& cause) {
    if (endAtOnce(cause)) quit(0);
}

void App::displayLost() {
    // Nothing can be drawn any more: the face draws nothing while the saves
    // switch the calculator off, and no window is touched.
    machine_->setView(nullptr);
    endAtOnce(QStringLiteral("the loss of its display"));
    // Nor does the start return to settle its copies of damaged files: a
    // start that did not finish changes no file.
    if (!started_) machine_->kept.undo();
}

bool App::endAtOnce(const QString& cause) {
    // Once ending, the saves of the first request stand.
    if (quitting_) return false;
    quitting_ = true;
    Machine& m = *machine_;
    // Nothing of the machine runs any more, not even inside a dialog left
    // open, and no dialog shows from now on: the questions are dismissed.
    m.timers().hold();
    if (continuousSave_) continuousSave_->stop();
    unattended_ = std::make_unique<UnattendedDialogs>();
    m.divertDialogs(*unattended_);
    // What was waiting to be shown says nothing about the saves.
    unattended_->takeMessages();
    // Before the start is over the state is not all the user's: the files
    // hold it as it was.
    if (started_) saveUnattended(cause);
    return true;
}

UnsavedItem::Kept App::keepBesideNotes(const std::vector<UnsavedItem>& items) const {
    // Once: a module whose changes a second end finds still unsaved (the
    // start plugged it in with them) is named again in the file the first
    // end kept, as the start keeps the editor's drafts.
    return UnsavedItem::keepAll(items, [this](const QString& stem, const QString& extension,
                                              const std::function<bool(QIODevice&)>& write) {
        return files_.endNotes ? files_.endNotes->keepOnce(stem, extension, write) : QString();
    });
}

QString App::noteAtExit(const EndLeftovers& leftovers) {
    const QStringList notes = leftovers.notes(EndLeftovers::Told::AfterTheEnd);
    if (notes.isEmpty() || !files_.endNotes) return {};
    // The next start says it again, and its chooser opens where the files
    // were kept, which the user may never see otherwise.
    const QString note =
        QStringLiteral("The application was quit on %1 without saving its %2.")
            .arg(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
                 leftovers.memoryUnsaved() ? QStringLiteral("continuous memory")
                                           : QStringLiteral("paper tape")) +
        QStringLiteral("\n\n") + (notes + leftovers.howBack()).join(QStringLiteral("\n\n"));
    return files_.endNotes->add(note) ? note : QString();
}

void App::saveUnattended(const QString& cause) {
    Machine& m = *machine_;
    // A key typed a moment before the end acts first: once switched off,
    // its release would be a key of a calculator that is off.
    Calculator::FinishTypedKey(m);
    // As File > Quit leaves it: switched off, nothing pending.
    m.sim.bOFF = true;
    General::ResetCalcState(m);

    // The editor's drafts (a module it made and never stored among them),
    // then the plugged modules with changes their own files do not hold,
    // which only a question could have written there: as last committed,
    // the drafts kept apart, the one the editor shows first.
    std::vector<UnsavedItem> unsaved = UnsavedItem::drafts(General::Drafts(m));
    const VarsCalculator committed = General::CommittedState(m, m.calc);
    const std::vector<ModulePtr>& plugged = m.calc.CModules;
    const ModulePtr shown = editor() ? editor()->uncommitted().module : nullptr;
    std::vector<size_t> order(plugged.size() - 1);
    std::iota(order.begin(), order.end(), size_t(1));
    std::stable_partition(order.begin(), order.end(),
                          [&](size_t i) { return shown && plugged[i] == shown; });
    for (const size_t i : order)
        if (committed.CModules[i]->NeedSave)
            unsaved.push_back(UnsavedItem::module(committed.CModules[i]));

    QStringList notes;
    QString because = QStringLiteral(".");
    const bool prefSaved = files_.prefSave && files_.prefSave(m, settings_);
    if (!prefSaved) {
        // The save's own words say why.
        const QString why = unattended_->takeMessages().join(QLatin1Char('\n')).trimmed();
        if (!why.isEmpty()) because = QStringLiteral(":\n") + why;
    }
    const EndLeftovers leftovers = EndLeftovers::keep(m, settings_, files_, prefSaved, because);
    notes << leftovers.notes(EndLeftovers::Told::AfterTheEnd);
    const UnsavedItem::Kept kept = keepBesideNotes(unsaved);
    notes << kept.notes;
    if (notes.isEmpty()) return;
    notes << leftovers.howBack();
    if (kept.any) notes << UnsavedItem::howBack();
    const QString text =
        QStringLiteral("The application was ended by %1 on %2, with no one there to answer.")
            .arg(cause, QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat)) +
        QStringLiteral("\n\n") + notes.join(QStringLiteral("\n\n"));
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    if (!files_.endNotes || !files_.endNotes->add(text))
        std::fputs("These notes could not be kept for the next start.\n", stderr);
    std::fflush(stderr);
}

void App::raiseWindow() {
    HostWindow* host = hosts_->WApp();
    // Still starting: the window comes forward as it opens.
    if (!host) return;
    if (host->isMinimized()) host->showNormal();
    host->raise();
    host->activateWindow();
    // A question or a modal window stays in front of it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void App::QuitSequence() {
    // One sequence at a time, and none once the application is ending.
    if (inQuitSequence_ || quitting_) return;
    inQuitSequence_ = true;
    Machine& m = *machine_;
    const auto done = qScopeGuard([this, &m] {
        inQuitSequence_ = false;
        if (quitting_) return;
        if (FaceView* view = m.view()) view->quitTurnedDown();
    });
    // The editor's commit prompts come first; Cancel there keeps everything
    // open. The modules are asked about below, once: the one the editor's
    // module page has just asked about is not asked again.
    ModulePtr asked;
    if (WEditors* open = editor(); open && !open->closeForQuit(&asked)) return;
    const QStringList question = {QStringLiteral("Save"), QStringLiteral("Discard"),
                                  QStringLiteral("Cancel")};
    std::vector<ModuleClass*> discarded;
    // Index-based: a module save may run dialogs, but never unplugs a module.
    for (size_t i = 1; i < m.calc.CModules.size(); ++i) {
        ModuleClass& module = *m.calc.CModules[i];
        if (!module.NeedSave) continue;
        const int answer =
            m.calc.CModules[i] == asked
                ? 1
                : m.dialogs().ask(QStringLiteral("Save changes to Application Module:\n") +
                                      module.Name + QStringLiteral(" ?"),
                                  question, Dialogs::Icon::Caution);
        if (answer == 1) {  // Discard
            discarded.push_back(&module);
            continue;
        }
        if (answer != 0) return;  // Cancel: the application keeps running
        // A module that was not written stops the quit as Cancel does, so
        // that its changes are not lost.
        if (!files_.saveModule || !files_.saveModule(m, module)) return;
    }
    // The entry ends as at any command: a line being keyed in PRGM mode is
    // part of the memory saved, and a number keyed goes through the range
    // test first, in X or in a program.
    Calculator::EndEntryFirst(m);
    // The continuous memory keeps a module's unsaved changes for the next
    // start; those the user discarded are not kept, and the next start plugs
    // the module as its file has it.
    for (ModuleClass* module : discarded)
        module->NeedSave = false;
    const bool prefSaved = files_.prefSave && files_.prefSave(m, settings_);
    // Then the tape. What the files could not take is kept elsewhere, where
    // it can be, before anything is asked: the question says what was kept
    // and what is lost while the user can still go back.
    const EndLeftovers leftovers =
        EndLeftovers::keep(m, settings_, files_, prefSaved, QStringLiteral("."));
    if (!prefSaved || !leftovers.empty()) {
        const QStringList told = leftovers.notes(EndLeftovers::Told::BeforeTheEnd) +
                                 leftovers.howBack() +
                                 QStringList{QStringLiteral("Continue closing the application ?")};
        // Noted before it is asked: the next start names what was kept
        // whatever ends the run while the question stands.
        const QString note = noteAtExit(leftovers);
        if (m.dialogs().ask(told.join(QStringLiteral("\n\n")),
                            {QStringLiteral("Exit"), QStringLiteral("Cancel")},
                            Dialogs::Icon::Caution) != 0) {
            // Running on, the saves go on; the next quit keeps anew what they
            // cannot take, and asks about the modules again.
            if (files_.endNotes) files_.endNotes->withdraw(note);
            leftovers.discard();
            for (ModuleClass* module : discarded)
                module->NeedSave = true;
            return;
        }
    }
    quit(0);
}

void App::quit(int code) {
    quitting_ = true;
    if (continuousSave_) continuousSave_->stop();
    if (HostWindow* host = hosts_->WApp()) host->close();
    if (exitApplication) exitApplication(code);
}
