#pragma once

#include "controls/GuardedDialog.h"
#include "controls/MenuTarget.h"
#include "controls/WorkProgress.h"
#include "editor/model/EditorControls.h"
#include "editor/model/EditorPrintout.h"
#include "editor/model/EditorSession.h"
#include "editor/model/SyntaxCheckHost.h"
#include "printer/PrintoutPrinter.h"

#include <QPersistentModelIndex>
#include <QPointer>

#include <map>
#include <memory>
#include <utility>

class CustomBevel;
class EditorTabPanel;
class ExpandLB;
class FaceResources;
class Machine;
class QComboBox;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTableView;
class SdEditArea;
class SdEditField;
struct WorkbenchSettings;

// The editor window, "qxztk Editor": three tab pages on which programs,
// keyboard overlays and application modules are edited. The window is thin:
// every control is made from the control table (editor/model/EditorControls),
// what is edited lives in an EditorSession (whose working rows are the grid
// lists' models), the enabling rules are a pure function (EditorEnabling) run
// after every action and whenever a list reports a change, the script check
// has its own host (RbTest) and the printouts their plan (EditorPrintout).
//
// The handlers play the click sounds, call the session, then fill the pages
// it changed and keep the lists' cursors. The fields write into the records
// at every change (the Edit menu's included), never only when they lose the
// focus; the script and comment fields belong to the cursor row of the code
// list and follow it wherever it moves, as do the script toggle and page.
//
// The controls are found by their id in the control table and, for the
// members of a control array, their index, never by object name; each
// member's events reach the window's one handler for the array with that
// index (beOper_Action(2) for the "Structure" menu).
//
// A fixed 800 x 560 area of controls under the shared menu bar (where the
// platform puts bars into windows), scrolled on a screen too small for it;
// it opens centred over the calculator, inside its screen. It is
// application-modal while shown but runs no loop of its own, so the
// calculator's timers go on. While it is in front it switches the
// calculator's menus off and takes File > Print for the item of its page.
// Return and Escape press "Close Editor" (in an open cell editor, Escape
// cancels the edit instead); the close box closes the same way and is
// refused when a prompt is cancelled, and every close is refused while a
// question stands over the window (GuardedDialog). It deletes
// itself when closed, so the next opening chooses its items afresh.
class WEditors : public GuardedDialog, public MenuTarget {
    Q_OBJECT

  public:
    static constexpr char kTitle[] = "qxztk Editor";
    static constexpr QSize kSize{800, 560};
    // How long a paste into the code list goes on before a bar shows how
    // far it has come.
    int progressAfterMs = WorkProgress::kAfterMs;

    // Made hidden and opened on the items at the program pointer; one at a
    // time (SingleWindow::instance).
    // settings keeps the printouts' page setup and must outlive it.
    WEditors(Machine& m, WorkbenchSettings& settings, FaceResources& resources,
             QWidget* parent = nullptr);
    ~WEditors() override;

    // Takes the shared menu bar above the controls.
    void setMenuBar(QMenuBar* bar);
    QMenuBar* menuBar() const;
    // The area of the controls, in whose coordinates the layout table is.
    QWidget* content() const { return content_; }

    EditorSession& session() { return session_; }
    const SyntaxCheckHost& RbTest() const { return RbTest_; }

    // A control by id and, for an array member, index; null when none.
    QWidget* control(EditorControls::Id id, int index = -1) const;
    template <typename W>
    W* control(EditorControls::Id id, int index = -1) const {
        return qobject_cast<W*>(control(id, index));
    }

    EditorTabPanel* TabPanel1() const { return tabPanel_; }
    QStackedWidget* PagePanel1() const;
    QPushButton* BuClose() const;
    SdEditField* efName(int index) const;
    SdEditArea* efDescPrg() const;
    SdEditArea* efInstrucPrg() const;
    SdEditArea* efDescMod() const;
    SdEditArea* efBasic() const;
    QPlainTextEdit* efComment() const;
    ExpandLB* lbCode() const;
    ExpandLB* lbASN(int index) const;
    QTableView* lbModPrg() const;
    QTableView* lbModOvl() const;
    QComboBox* puSelect(int index) const;
    QRadioButton* rbTarget(int index) const;
    CustomBevel* bevel(EditorControls::Id id, int index = -1) const;

    // The page whose item a page change asks about.
    int CurrPage() const { return session_.CurrPage; }
    void setCurrPage(int page) { session_.CurrPage = page; }

    PrintoutPrinter& printer() { return printer_; }

    // The handlers of the controls; an array's handler takes the member's
    // index, which is the page.
    void TabPanel1_Change();
    void puSelect_Change(int index);
    void beNew_Action(int index);
    void beClrAll_Action(int index);
    void beDel_Action(int index);
    void beDuplicate_Action(int index);
    void beLoad_Action(int index);
    void beSave_Action(int index);
    void beSaveMem_Action(int index);
    void beInsertFX_Action();
    void beDelLine_Action();
    void lbCode_CellClick(int row, int column);
    void lbCode_CellGotFocus(int row, int column);
    void lbCode_CellLostFocus(int row, int column);
    void beOper_Action(int index);
    void beCheckPRG_Action();
    void beRBScript_Action();
    void beInsModLbl_Action();
    void beBuildIn_Action();
    void beInsPrgLbl_Action();
    void beModPrgAdd_Action();
    void beModOvlAdd_Action();
    void beModPrgDel_Action();
    void beModOvlDel_Action();
    void beModClrPrgs_Action();
    void beModClrOvls_Action();
    void BuClose_Action();
    bool MFilePrint_Action();

    // The application quits: the three commit prompts, then the window
    // closes without asking about the modules (the quit asks about them,
    // but about the one the module page's prompt has asked about: asked).
    // False when the user cancelled.
    bool closeForQuit(ModulePtr* asked = nullptr);
    // What the prompts would ask about, uncommitted (EditorSession), with
    // the lists' latest edits counted.
    EditorSession::Uncommitted uncommitted();

    // Fill a page from its record, and the three selection pop-ups.
    void UpdPrgTab();
    void UpdOvlTab();
    void UpdModTab();
    void RefreshPopUPs();
    // The menus that list what memory holds: the label inserts of the
    // overlays page and the Add menus of the module page.
    void refreshMemoryMenus();

    // Runs the enabling rules and applies them: the buttons' states and the
    // hand-over of the lists' unsaved marks to the records.
    void refreshEnabling();
    // Says through the page's Save To Memory button that its record was
    // stored, and the button's help again once it is enabled.
    void tellStored(int page);
    static void untellStored(CustomBevel& button);

    // MenuTarget: File > Print, and the Edit items in the plain comment field.
    bool menuCommand(MenuId item, int index) override;
    void enableMenuItems(MenuItems& items) override;

  signals:
    // The session's items, rows or marks may have changed (its changed()):
    // the continuous memory keeps the drafts beside the memory
    // (EditorDrafts), and no change of the machine tells of an edit of them.
    void draftChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Escape: the same as "Close Editor".
    void reject() override;

  private:
    void Layout();
    // The window at its controls' size under the menu bar, or at the room
    // its screen leaves it where that is smaller (the controls scroll then).
    void fitToScreen();
    void CreateControls();
    void bindControls();
    void setTabOrder();
    void Event_Open();
    void bindFields();
    // The steps of closing before the window goes; false when cancelled.
    bool closeSteps();
    // Fills the page of that index.
    void fillPage(int page);
    // Fills the pages whose item a Discard put back.
    void fillDiscarded();
    // Fills the pages whose bit (1 << page) is set.
    void fillPages(int pages);
    // The pages follow what memory holds now (EditorSession::followMemory),
    // and the user is told what became of edits not yet saved.
    void followMemory();
    // The script and comment fields from a code row, bound to it.
    void loadLineFields(int row);
    // The fields bound to the code list's cursor row, and the script toggle
    // and page as that row asks.
    void followCursor();
    // The three inserts of the overlays page: the chosen row's text into the
    // chosen key list's cursor row.
    void insertKey(CustomBevel* menu, bool operators);
    void addToModule(bool overlays);
    void removeFromModule(bool overlays);
    QTableView* moduleList(bool overlays) const;

    EditorPrintout::ProgramSheet programSheet() const;
    EditorPrintout::OverlaySheet overlaySheet() const;
    EditorPrintout::ModuleSheet moduleSheet() const;

    Machine& m_;
    FaceResources& resources_;
    EditorSession session_;
    SyntaxCheckHost RbTest_;
    PrintoutPrinter printer_;
    QScrollArea* scroller_ = nullptr;
    QWidget* content_ = nullptr;
    QPointer<QMenuBar> bar_;
    EditorTabPanel* tabPanel_ = nullptr;
    std::map<std::pair<EditorControls::Id, int>, QWidget*> controls_;
    bool closing_ = false;
    // The unsaved mark of the item a grid list edits (the program for the
    // code list, the overlay for the key lists) when its cell editor opened:
    // an edit cancelled with Escape leaves it as it was.
    bool markAtEdit_ = false;
    // The page routines are writing the fields: no change is the user's.
    bool filling_ = false;
    // A commit is ending the cell edit: it names what is faulty itself.
    bool commitNames_ = false;
    // The code row whose edit just ended faulty, named once the key or click
    // that ended it is done (it may have moved the cursor on).
    QPersistentModelIndex editedFault_;
    // The first and last code rows of a listing just pasted, whose faulty
    // rows are named once the paste is done.
    std::pair<QPersistentModelIndex, QPersistentModelIndex> pastedRows_;
    // A paste into the code list, from its start to its faulty rows named:
    // a bar across the window shows how far it has come once it has taken a
    // while.
    std::unique_ptr<WorkProgress> pasteProgress_;
};
