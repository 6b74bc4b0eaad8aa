#pragma once

#include "controls/SdEditCommands.h"

#include <QPlainTextEdit>

class Machine;

// The multi-line edit field (script sources, descriptions): the same Edit
// menu, keys, contextual menu and select-all on Tab and Backtab focus as
// SdEditField. Where Tab is typed into it (tabChangesFocus off), Ctrl+Tab
// and Ctrl+Shift+Tab move to the next and the previous control. Its text
// ends lines with LF; records store CR, which the host converts. The
// calculator's separators never stay in it, however they come
// (CellText::keepSeparatorsOut): its text is a field of a record.
class SdEditArea : public QPlainTextEdit, public SdEditCommands {
  public:
    explicit SdEditArea(Machine& m, QWidget* parent = nullptr);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    QString editText() const override { return toPlainText(); }
    std::pair<int, int> editSelection() const override;
    void editReplace(const QString& text) override;
    void editSelectAll() override { selectAll(); }
    bool editReadOnly() const override { return isReadOnly(); }
};
