#include "controls/CellEditorCommands.h"

#include "controls/CellText.h"
#include "core/Machine.h"

#include <QLineEdit>

CellEditorCommands::CellEditorCommands(Machine& m, QLineEdit& editor)
    : SdEditCommands(m), editor_(editor) {}

bool CellEditorCommands::editReadOnly() const {
    return editor_.isReadOnly();
}

QString CellEditorCommands::editText() const {
    return editor_.text();
}

std::pair<int, int> CellEditorCommands::editSelection() const {
    if (!editor_.hasSelectedText()) return {editor_.cursorPosition(), 0};
    return {editor_.selectionStart(), editor_.selectionLength()};
}

void CellEditorCommands::editReplace(const QString& text) {
    QString flat = CellText::flatten(text);
    // The editor would cut what does not fit without a word, maybe inside a
    // character.
    const int room =
        editor_.maxLength() - int(editor_.text().size()) + int(editor_.selectedText().size());
    const bool cut = flat.size() > room;
    if (cut) flat = Bounds::cut(flat, room);
    // insert() replaces the selection and keeps the editor's undo history.
    editor_.insert(flat);
    if (cut) machine().dialogs().message(CellText::cutMessage(editor_.maxLength()));
}

void CellEditorCommands::editSelectAll() {
    editor_.selectAll();
}
