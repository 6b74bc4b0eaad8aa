#pragma once

#include "controls/FittedPlace.h"
#include "memview/model/MemoryEditing.h"
#include "memview/model/MemoryFields.h"
#include "memview/model/ViewerLayout.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <memory>

class AlphaField;
class CustomBevel;
class FaceResources;
class Machine;
class QAction;
class Timer;
class ViewerList;
class lbProgramMemory;
struct WorkbenchSettings;

// The memory viewer, "qxztk Memory Registers": a window beside the host that
// shows the ALPHA register, the stack with LAST X, the user flags 0 to 29,
// the data registers, the loaded modules and the program tree of the current
// module, and edits them.
//
// The window is thin. MemoryFields reads what the lists show and keeps it as
// models the list views show directly; MemoryEditing does what a click on a
// cell does in the mode that the mode buttons (Recall, Store, Swap, Clear,
// None) set; the program tree is an lbProgramMemory over its own model.
//
// ShowFields refills everything. The viewer follows the machine's change
// notice, which comes once the current event is done however many keys or
// running program lines marked it: a notice of what it shows runs one
// ShowFields, as does scheduleRefresh() however often it is asked. A refill
// changes only the rows whose text changed.
//
// It opens at its saved place and size (WorkbenchSettings::WCoord 2 to 5; at
// 50, 50 when that corner is off every screen; moved and shrunk to lie whole
// inside the screen under that corner, frame included), at 350 x 250 at the
// least, as at the first start, when no size is kept yet. It stores every
// move and size but those of that fit (FittedPlace; never a size below what
// its font needs), grows to what a new list font needs for every caption,
// sets WorkbenchSettings::bMemView while it
// is open and clears it when it is closed. Closing ends it: a new viewer
// starts with None pressed.
class WMemory : public QWidget {
    Q_OBJECT

  public:
    static constexpr char kTitle[] = "qxztk Memory Registers";

    // editorItem: the application's Show Editor item for the tree's
    // contextual menu (may be null).
    // settings holds its place, size and list font and must outlive it.
    WMemory(Machine& m, WorkbenchSettings& settings, FaceResources& resources,
            QAction* editorItem = nullptr, QWidget* parent = nullptr);
    ~WMemory() override;

    // Shows the window and leaves the keyboard where the user types: the
    // calculator (or the window that has it) keeps it until the user clicks
    // into the viewer.
    void showLeavingKeyboard();
    // Fills every control from the machine state and keeps the program
    // tree's marked row in view.
    void ShowFields();
    // One ShowFields after the current event, however often asked.
    void scheduleRefresh();
    // A refill comes when the current event is done: asked for, or a change
    // notice of what the viewer shows waits.
    bool refreshPending() const;
    // Lays the controls out for the window's size and the list font.
    void DrawMe();

    // The mode of the pressed mode button.
    EditMode editMode() const;
    // The size stored for the next opening, at the least.
    QSize storedMinimum() const;
    // The size at which every caption and list column shows whole in the
    // fonts in use (at least the stored minimum); the window may be smaller,
    // down to 350 x 250.
    QSize leastSize() const;

    void beAction_Action(int index);
    void beBlock_Action(int row);

    AlphaField* efAlpha() const { return efAlpha_; }
    ViewerList* lbStack() const { return lbStack_; }
    ViewerList* lbMemory() const { return lbMemory_; }
    ViewerList* lbFlag() const { return lbFlag_; }
    lbProgramMemory* lbProgram() const { return lbProgram_; }
    CustomBevel* beAction(int index) const { return beAction_.at(size_t(index)); }
    CustomBevel* beBlock() const { return beBlock_; }
    const MemoryFields& fields() const { return fields_; }

  signals:
    // A double click in the program tree asks for the editor.
    void editorRequested();
    // The window moved, was resized or closed: the place, size or open state
    // kept for the next start changed.
    void placeChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Layout();
    void CreateControls();
    void Event_Open();
    void Event_Resized();
    void showModules();
    void showModuleCaption();
    // The first mode button's width, or what the widest mode caption needs.
    int modeButtonWidth() const;
    QFont listFont() const;
    ViewerLayout::Measures measures() const;
    QString helpTag(const QObject* control) const;

    Machine& m_;
    WorkbenchSettings& settings_;
    FaceResources& resources_;
    MemoryFields fields_;
    std::unique_ptr<Timer> refresh_;
    AlphaField* efAlpha_ = nullptr;
    ViewerList* lbStack_ = nullptr;
    ViewerList* lbMemory_ = nullptr;
    ViewerList* lbFlag_ = nullptr;
    lbProgramMemory* lbProgram_ = nullptr;
    std::array<CustomBevel*, ViewerLayout::kModeButtons> beAction_{};
    CustomBevel* beBlock_ = nullptr;
    // What the module button was last filled with, and the current module's
    // name as the button shows it (with "&" doubled).
    QStringList moduleRows_;
    QString moduleCaption_;
    // The painted frame, for the window's size.
    QPixmap frame_;
    // The place and size the screen at hand gave it, which are not the
    // user's.
    FittedPlace fitted_;
    // The list font of the last layout.
    QString layoutFont_;
    int layoutSize_ = 0;
};
