#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The two menus of built-in functions that the editor fills when it opens:
// "Add Line" on the Programs page and "Insert Build-In" on the Overlays page.
// Both name the four arithmetic functions in words ("plus" for "+") and then
// list the catalog from its fifth name on, in catalog order.
//
// In "Add Line" a name that takes an operand ends with one blank, so that
// the new code line is opened for typing the operand after it. The test is a
// substring search in a fixed list of such names, which also marks "ON"
// (found inside "TONE").
namespace InsertMenus {

struct Row {
    bool separator = false;
    QString text;
};

// The row standing for a new script line.
inline constexpr char kScriptRow[] = "Basic Function";

// "Basic Function", a separator, the four words, then catalog names 4 and up,
// marked: 119 rows for the 117 names.
std::vector<Row> addLine(const QStringList& catalog);
// The four words, then catalog names 4 and up, unmarked: row i stands for
// catalog name i.
std::vector<Row> buildIn(const QStringList& catalog);

// True when the name occurs in the list of operand-taking names.
bool takesOperand(const QString& name);

// What a row puts into a code line or a key: the four words give "+", "-",
// "*" and "/"; any other text is itself (a marked name keeps its blank).
QString functionOf(const QString& rowText);

}  // namespace InsertMenus
