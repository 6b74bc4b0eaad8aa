#pragma once

#include "controls/SdEditCommands.h"

#include <QLineEdit>

class Machine;

// A one-line edit field that serves the Edit menu while it has the focus
// (SdEditCommands): Ctrl+X, C, V and A and its contextual menu run the
// field's own commands with their sounds and spoken messages. It selects all
// of its text when the focus arrives by Tab or Backtab, as the platform's
// line edit does; the focus coming back from a menu, a pop-up, a message box
// or another window leaves the selection and the caret where they were, so
// that the Edit commands and the insert buttons act on them. SdEditArea is
// its multi-line twin.
//
// The field holds a name, so it takes only the calculator's characters
// (ValueInput::cellText) however a text comes in: a line feed or a Tab in a
// name would split a record of the text export. It takes no more than a
// name keeps in its file (Bounds::kName), and says so when a paste is cut.
// A pasted line end or Tab becomes a blank, as in a code cell, so that the
// words stay apart. A middle-click pastes the selection as Paste does the
// clipboard.
class SdEditField : public QLineEdit, public SdEditCommands {
  public:
    explicit SdEditField(Machine& m, QWidget* parent = nullptr);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    QString editText() const override { return text(); }
    std::pair<int, int> editSelection() const override;
    void editReplace(const QString& text) override;
    void editSelectAll() override { selectAll(); }
    bool editReadOnly() const override { return isReadOnly(); }
};
