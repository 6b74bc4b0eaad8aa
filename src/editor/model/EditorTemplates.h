#pragma once

#include <QString>

#include <vector>

// The four insert menus of the script editor, "Math", "Trig", "Structure" and
// "Logic" (members 0 to 3 of the beOper buttons). Each menu is stored as the
// button's Labels text: one line per menu row, a line beginning with "-" a
// separator, any other line "template:menu text[:description]". In a template
// "@" stands for a line break and "..." marks a place for the user to fill in;
// the description is spoken when the row is chosen while speech is on.
//
// Separators count as rows, so the row chosen at index n is line n of the
// text, and the window's menus and the insert action read the same lines.
namespace EditorTemplates {

inline constexpr int kMenus = 4;

struct Row {
    bool separator = false;
    QString insert;  // the template as stored, "@" included
    QString menuText;
    QString description;  // empty: nothing to speak
};

// The Labels text of menu 0..3 (empty for any other), lines ended by CR.
QString Labels(int menu);
// The rows of a Labels text, one per line.
std::vector<Row> rows(const QString& labels);
// Row n of menu 0..3; an empty row (no template) when there is none.
Row row(int menu, int n);

// What a template puts into the script: each "@" becomes a script line end.
QString insertion(const QString& insert);

// The Tab key in the script: the next placeholder "..." after the selection,
// searched again from the start when none follows; the caret at the start
// (nothing selected) when the text has none.
struct Selection {
    int start = 0;
    int length = 0;
    bool operator==(const Selection&) const = default;
};
Selection nextPlaceholder(const QString& text, Selection from);

}  // namespace EditorTemplates
