#include "controls/CellEditorCommands.h"

#include "controls/CellText.h"

#include <QLineEdit>

CellEditorCommands::CellEditorCommands(Machine& m, QLineEdit& editor)
    : SdEditCommands(m), editor_(editor) {}

QString CellEditorCommands::editText() const {
    return editor_.text();
}

std::pair<int, int> CellEditorCommands::editSelection() const {
    if (!editor_.hasSelectedText()) return {editor_.cursorPosition(), 0};
    return {editor_.selectionStart(), editor_.selectionLength()};
}

void CellEditorCommands::editReplace(const QString& text) {
    // insert() replaces the selection and keeps the editor's undo history.
    editor_.insert(CellText::flatten(text));
}

void CellEditorCommands::editSelectAll() {
    editor_.selectAll();
}
