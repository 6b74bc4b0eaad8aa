#pragma once

#include "controls/EditCommandTarget.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class Machine;
class QContextMenuEvent;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QWidget;

// The Edit menu of an edit field while it has the focus, shared by the
// single-line SdEditField and the multi-line SdEditArea. The commands act on
// the field's own text and selection with a click sound and a spoken message
// where the preferences ask for them; Cut, Clear and Paste set NeedSave when
// they change the text, and nothing here resets it.
//
// A field supplies its text and selection and the two changes the commands
// make; the rest is here.
class SdEditCommands : public EditCommandTarget {
  public:
    bool NeedSave() const { return needSave_; }
    void setNeedSave(bool on) { needSave_ = on; }

    // Each answers that it handled the command, also when it found nothing
    // to act on.
    bool MEditClear_Action();
    bool MEditCopy_Action();
    bool MEditCut_Action();
    bool MEditPaste_Action();
    bool MEditSelectAll_Action();
    // Paste with text in place of the clipboard's: the selection's
    // middle-click paste goes in by it, so that it ends as Ctrl+V's would.
    bool pasteText(const QString& text);
    bool handleCommand(MenuId item) override;
    // Cut, Copy and Clear need a selection, Paste text on the clipboard,
    // Select All a text; a read-only field offers Copy and Select All alone.
    std::optional<bool> enabled(MenuId item) const override;
    // Cut, a separator, Copy, Paste, Clear, a separator, Select All.
    QMenu* ConstructContextualMenu(QWidget* parent);

    // The host's key handler: true consumes the key, false lets it into the
    // field. The Edit keys never reach it.
    std::function<bool(QKeyEvent*)> KeyDown;

  protected:
    explicit SdEditCommands(Machine& m) : m_(m) {}

    Machine& machine() const { return m_; }

    virtual QString editText() const = 0;
    // The selection's start and length in characters (start the caret's
    // position when nothing is selected).
    virtual std::pair<int, int> editSelection() const = 0;
    // Replaces the selection with text, leaving the caret after it.
    virtual void editReplace(const QString& text) = 0;
    virtual void editSelectAll() = 0;
    virtual bool editReadOnly() const = 0;

    // The event hooks the two fields share. The standard edit keys are
    // claimed from the menu's shortcuts and run these commands (when
    // enabled) instead of the widget's built-in ones; the host's KeyDown
    // sees the other keys first. Each answers true when it took the event.
    static bool claimEditShortcut(QEvent* event);
    // Focus that arrives by Tab or Backtab selects the whole text; any other
    // reason keeps the selection.
    static bool selectsAllOnFocus(const QFocusEvent* event);
    bool takeKey(QKeyEvent* event);
    void showContextualMenu(QWidget* field, QContextMenuEvent* event);
    // The text a middle-click pastes, when event is the release of one on a
    // field that takes text (not read-only) and the platform has such a
    // selection, not empty. The field drops its selection and puts the text in with
    // pasteText: on its own it would cut a long text at its limit without a
    // word, maybe inside a character, and keep what Paste cleans out.
    std::optional<QString> middleClickText(const QMouseEvent* event) const;

  private:
    // Copy, and with cut the removal of the selection.
    bool copySelection(bool cut);

    Machine& m_;
    bool needSave_ = false;
};
