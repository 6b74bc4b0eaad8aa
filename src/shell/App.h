#pragma once

#include "core/MachineChanges.h"
#include "core/Services.h"
#include "core/UnsavedItem.h"
#include "core/UnsavedNotice.h"
#include "core/WorkbenchSettings.h"
#include "printer/model/PrintingMode.h"
#include "shell/MenuRules.h"
#include "shell/Persistence.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class AppActions;
class ContinuousSave;
class EndLeftovers;
class FaceResources;
class HostManager;
class HostWindow;
class MBMain;
class Machine;
class QIODevice;
class QMenu;
class QPoint;
class QWidget;
class UnattendedDialogs;
class WAbout;
class WEditors;
class WMemory;
class WPref;
class WPrinting;
class WatchedDialogs;

// The application: the one machine, the host window with its face, the start
// and the end of a run.
//
// Event_Open brings the calculator up in a fixed order: cold start, the quit
// timer, the built-in key equivalences, the preferences with the continuous
// memory (whose settings and equivalences replace the defaults), the tape of
// the last run, then a normal host window with a new face, laid out, fitted
// and shown.
//
// The application follows the machine's change notice: the menus' states and
// the Select submenus, the memory viewer's showing (power off and on) and the
// quit that POWER asks for. The face, the viewer, the tape and the editor
// follow the notice themselves.
//
// The menu commands are the application's handlers, named after their items;
// the menu bar (shown by the normal window) and the host windows' contextual
// menu hold the same actions, whose enabling and check marks follow the
// machine state at every menu update. A command reaches the handler here only
// when neither the focused control nor the front window takes it.
//
// Between quits, the continuous memory and the tape are kept on disk a
// moment after they change (ContinuousSave), so that a run that never
// reaches its quit loses seconds, not the session.
//
// A run ends through the quit sequence, which runs from the quit timer after
// the event that asked for it (the close box, POWER with the ON-key
// preference, File > Quit): it asks about each plugged module with unsaved
// changes, saves the preferences, then the tape, and ends the application.
// What the files could not take is kept elsewhere first (EndLeftovers), and
// one question, Exit or Cancel, says what was kept and what is lost.
// A request from outside (a SIGTERM, SIGINT or SIGHUP, the desktop session's
// end) may come with no one there to answer: it ends the application at
// once, asking nothing (endUnattended).
class App : public QObject {
    Q_OBJECT

  public:
    // The faces and the sound player draw on resources, which must outlive
    // the application object.
    App(FaceResources& resources, Services services, Persistence files = Persistence::standard());
    ~App() override;

    Machine& machine() { return *machine_; }
    // The workbench's settings, handed to every window.
    WorkbenchSettings& settings() { return settings_; }
    // The quit sequence's timer (made at start-up).
    Timer* TQuit() const { return TQuit_.get(); }
    HostManager& hosts() { return *hosts_; }
    AppActions& actions() { return *actions_; }
    MBMain& menuBar() { return *menuBar_; }

    void Event_Open();
    // What the start tells first, before anything is read: what main could
    // not set up before the application was made.
    void tellAtStart(const QString& note) { startNote_ = note; }

    // The menu commands, in the order the application binds them to their
    // items. Each answers whether it handled the command; the application
    // being the last to be asked, nothing depends on the answer. The four
    // that take an index serve a control array (a Select submenu, Decimals).
    //
    // The View commands change their setting and re-lay the face out in
    // place, or arm the view switch (a later one within its 100 ms replaces
    // it); none cancels an entry or a message in the display.
    bool MViewDecrease_Action();
    bool MViewFloating_Action();
    bool MViewFull_Action();
    bool MViewDefault_Action();
    bool MViewFrame_Action();
    bool MViewLayOut_Action();
    bool MViewIncrease_Action();
    bool MViewPrinter_Action();
    bool MViewRegisters_Action();
    bool MViewShowKey_Action();
    bool MViewNormal_Action();
    bool MViewSmall_Action();
    bool MEditAbout_Action();
    bool MEditPref_Action();
    bool MEditClear_Action();
    bool MEditCopy_Action();
    bool MEditCut_Action();
    bool MEditPaste_Action();
    bool MEditReset_Action();
    bool MFileExport_Action();
    bool MFileImport_Action();
    bool MFileLoadMem_Action();
    bool MFilePrint_Action();
    // Switches the calculator off and starts the quit timer.
    bool MFileQuit_Action();
    bool MFileSaveMem_Action();
    bool MModClearAll_Action();
    bool MModDelSel_Action();
    bool MModEditor_Action();
    bool MModLoad_Action();
    // The Select submenus: the pointer, the overlay or the module of the
    // chosen entry, then the state reset, which also closes an entry.
    bool MModules_Action(int index);
    bool MOverlays_Action(int index);
    bool MOvlClearAll_Action();
    bool MOvlClrASN_Action();
    bool MOvlDelSel_Action();
    bool MOvlEditor_Action();
    bool MOvlLoad_Action();
    bool MOvlSave_Action();
    bool MPrgClearAll_Action();
    bool MPrgDelSel_Action();
    bool MPrgEditor_Action();
    bool MPrgLoad_Action();
    bool MPrgSave_Action();
    bool MPrograms_Action(int index);
    // The Format commands set the display format or the digit count and
    // redraw the display, leaving an entry or a prompt open.
    bool MForSci_Action();
    bool MDecimals_Action(int index);
    bool MForEng_Action();
    bool MForFix_Action();
    bool MFileSavePrg_Action();
    bool MFileSaveAll_Action();

    // Brings every item's enabled state, check mark and caption up to date:
    // the automatic state, the host windows' rules (or those of a front window
    // that has its own), then those of the focused control. While a modal
    // window of the calculator is open every item is disabled.
    void EnableMenuItems();
    // A modal window that takes no menu commands is open (a message, a
    // question, a file chooser of Qt's or of the platform, the print and
    // export window, Preferences, About, the key equivalences): no command
    // acts until it closes, whichever way it is asked for (the menus, a
    // shortcut, assistive technology).
    bool modalOpen() const;
    // Builds the current host's contextual menu anew, its items brought up
    // to date; the menu deletes itself once closed.
    QMenu* ConstructContextualMenu();
    // A contextual click on the host: the menu, shown there.
    void showContextualMenu(const QPoint& globalPos);
    // Gives a top-level window the commands' shortcuts (the host windows,
    // and the workbench windows that want them).
    void shareActions(QWidget* window);

    // Opens the editor, or brings the open one to the front, on page 0, 1 or
    // 2 (Programs, Overlays, Application Modules); -1 leaves its page as it
    // is. A new editor chooses its items from the program pointer. A line
    // being keyed in PRGM mode is recorded first; other entries stay open.
    WEditors* showEditor(int page);
    // The open editor, or null.
    WEditors* editor() const;

    // The menus' share of a change notice: the Select submenus are marked
    // stale, and the items are brought up to date only when something they
    // show changed.
    void updMenuBar();

    // The memory viewer, made and shown when there is none.
    WMemory* memoryViewer(bool show = true);
    // The memory viewer if one is open.
    WMemory* openViewer() const;

    // The last resort for an exception that no code caught, given the call
    // stack where it was thrown; the application ends after it. Nothing of
    // the machine runs any more. Once the start is over, the continuous
    // memory and the tape are saved first, each through its usual atomic save
    // and skipped when that fails or throws (the old file stays then); then
    // the report.
    void Event_UnhandledException(const QStringList& stack);

    // Starts (or restarts) the quit timer.
    void startQuit();
    // The quit sequence, the quit timer's action. A request that comes while
    // it waits on one of its questions starts no second one inside it.
    void QuitSequence();
    // A request to end from outside the application, where no one may be
    // there to answer (a SIGTERM at a logout or shutdown, SIGINT, SIGHUP, the
    // session manager's commit; cause names it for the user): whatever window
    // or question is open, nothing is asked and the application ends at
    // once. As File > Quit, the calculator is switched off and the continuous
    // memory and the tape are saved; nothing the user has not committed is
    // committed. The editor's items with changes not in memory, and the
    // plugged modules with changes not in their files, are kept in files of
    // their own instead (EndNotes). What was kept, and any save that failed,
    // is written on standard error and shown at the next start. A request
    // that comes while the application starts, before its window shows, ends
    // it changing no file: nothing is saved, and the copies of damaged files
    // the start made go again (KeptCopies). Once ending, a further request
    // changes nothing.
    void endUnattended(const QString& cause);
    // The display is gone (the X server or the Wayland compositor died), and
    // the platform ends the process as soon as this returns: the saves of
    // endUnattended, without touching a window.
    void displayLost();
    // True once the application is ending: the host then closes freely.
    bool quitting() const { return quitting_; }
    // A second start on this configuration folder: the calculator's window
    // comes forward, with the question or window that is modal over it.
    void raiseWindow();

    // Ends the event loop with a code; tests replace it.
    std::function<void(int code)> exitApplication;

    // The Qt implementations of the platform services; the sounds come from
    // resources.
    static Services platformServices(FaceResources& resources);

  protected:
    // Brings the items up to date before a shortcut with a modifier is
    // matched, so that a disabled item's shortcut never acts and an enabled
    // one always does.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The change notice of the machine.
    void machineChanged(Aspects what);
    // The host was minimized, or the calculator switched off (false) or on
    // again (true): an open viewer hides or shows (made when there is none).
    void showViewer(bool visible);
    void quit(int code);
    // The saves of an end no one may be there to answer, with no question;
    // false when the application was ending already.
    bool endAtOnce(const QString& cause);
    // What the preferences file keeps changed outside the machine's notice
    // (a setting, a menu command; a window moved, opened or closed): the
    // continuous save writes it a moment later.
    void settingsChanged();
    void placesChanged();
    // What the window says of the continuous saves of the memory and of the
    // tape.
    void showNotices();
    // The notes that a run ended from outside left for this start, shown
    // once.
    void showEndNotes();
    // The saves of endUnattended, with what could not be saved as usual kept
    // in files of their own and noted for the next start.
    void saveUnattended(const QString& cause);
    // Each item in a file beside the end notes (UnsavedItem::keepAll), once:
    // a file holding the same bytes already is named again.
    UnsavedItem::Kept keepBesideNotes(const std::vector<UnsavedItem>& items) const;
    // What the files could not take at the quit was kept elsewhere: the
    // next start tells it again, unless the run goes on (EndNotes::withdraw
    // of the note answered; "" when none was added).
    QString noteAtExit(const EndLeftovers& leftovers);
    // Gives a new host window the menu bar (the normal window), the
    // commands' shortcuts and the contextual menu.
    void dressHost(HostWindow* host);
    void setScale(int scale);
    // The display format: flags 40 (FIX) and 41 (ENG), then the display.
    void setFormat(bool fix, bool eng);
    // Re-lays the face out after a change of scale, layout or paper tape.
    void relayout();
    // The print and export window in its mode; the one open comes forward
    // instead of a second. Whether it printed or exported (WPrinting::done).
    PrintingDone showPrinting(PrintingMode mode);
    // The services with the dialogs watched: the menus follow their opening
    // and closing.
    Services watched(Services services);
    HostWindow::Kind hostKind() const;
    // readClipboard false: the clipboard is taken as it was at the last update.
    void refreshMenuItems(bool readClipboard);
    // The tag of the item of a Select submenu.
    QString selectTag(MenuId array, int index) const;
    // The editor window on the program at the pointer (a double click in the
    // memory viewer's program tree): brought forward when it is open, made
    // when it is not; page -1 leaves its page as it is. The calculator state
    // is left alone.
    WEditors* openEditor(int page = -1);

    FaceResources& resources_;
    WorkbenchSettings settings_;
    // The dialogs of a run ended from outside; before the machine, which
    // keeps using them until it goes.
    std::unique_ptr<UnattendedDialogs> unattended_;
    // The machine's dialogs, owned by the machine; made with it.
    WatchedDialogs* watchedDialogs_ = nullptr;
    std::unique_ptr<Machine> machine_;
    Persistence files_;
    std::unique_ptr<AppActions> actions_;
    std::unique_ptr<MBMain> menuBar_;
    std::unique_ptr<HostManager> hosts_;
    MenuRules::Inputs menuInputs_;
    // After the machine: it goes before the timer factory that made it.
    std::unique_ptr<Timer> TQuit_;
    // Keeps the files current between quits, from the end of the start on.
    std::unique_ptr<ContinuousSave> continuousSave_;
    UnsavedNotice::State memoryNotice_ = UnsavedNotice::State::None;
    UnsavedNotice::State tapeNotice_ = UnsavedNotice::State::None;
    QString startNote_;
    bool quitting_ = false;
    bool inQuitSequence_ = false;
    // The user's state is loaded and the window shows.
    bool started_ = false;
    // A window has been painted: the menus' items are made after it.
    bool firstFrame_ = false;
    QPointer<WPref> wPref_;
    QPointer<WAbout> wAbout_;
    QPointer<WEditors> wEditors_;
    QPointer<WMemory> wMemory_;
    QPointer<WPrinting> wPrinting_;
};
