#pragma once

#include "controls/SdEditCommands.h"

class QLineEdit;
class QMouseEvent;

// The Edit commands of a grid list's open cell editor: they act on the
// editor's own text and selection, as an edit field's do, so that Cut takes
// only what is selected and Paste goes in at the caret. Text that comes in
// is kept on one line (CellText), and what does not fit the cell is cut with
// a word to the user. The changes go through the editor's
// insert(), which reports them as typed text (textEdited), so the list writes
// them into the cell as it does what the user types.
class CellEditorCommands final : public SdEditCommands {
  public:
    CellEditorCommands(Machine& m, QLineEdit& editor);

    // The text of a middle-click's paste into the editor, when event is the
    // release of one; the list takes it from the line edit and pastes it as
    // Ctrl+V does the clipboard's.
    using SdEditCommands::middleClickText;

  protected:
    QString editText() const override;
    std::pair<int, int> editSelection() const override;
    void editReplace(const QString& text) override;
    void editSelectAll() override;
    bool editReadOnly() const override;

  private:
    QLineEdit& editor_;
};
