#pragma once

#include "core/ModuleClass.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What the editor's pages show of the records, as rows of texts: the code
// list, the two key lists, the label menus, the module lists, the Add menus
// and the selection pop-ups. The page routines of the window put these rows
// into their controls; the editing actions read the same formats back.
namespace EditorPages {

// The three tab pages, in the tab panel's order. The controls every page
// repeats (the selection pop-up, New, Load, Save, Delete …) carry the page's
// number as their index.
enum class Page { Programs = 0, Overlays = 1, Modules = 2 };

// The code list: one row per program line, {number, code, comment}. Numbers
// count from 001 and start again at every line whose code holds a global
// label ("LBL" and a double quote).
std::vector<QStringList> codeRows(const QStringList& listing);
// n with at least three digits: 001, 012, 1000.
QString lineNumber(int n);
// A stored text as the pages show it: records end its lines with CR (a
// script's, a comment's, a description's), the fields and the printout with
// LF.
QString shownLines(const QString& stored);
// The number of a line after one numbered `previous` (0 before the first):
// 1 when its code holds a global label, else the next.
int numberAfter(int previous, const QString& code);

// The key lists: one row per assignment entry, {"", function, label}, the
// normal halves for list 0 and the shifted ones for list 1. A half without
// a label shows its function as its label.
std::vector<QStringList> keyRows(const QStringList& asn, int list);

// The names of the global labels in the programs of modules first..last (as
// far as they exist), in order, as often as they occur; the whole stored
// line (comment included) is searched.
QStringList labelMenu(const std::vector<ModulePtr>& modules, int first, int last);

// The module page's lists: the names of the module's programs and overlays.
QStringList programNames(const ModuleClass& module);
QStringList overlayNames(const ModuleClass& module);
// The Add menus: "(M0,P2)=>PAY" for every program of every module, or
// "(M0,O0)=>..." for every overlay.
QStringList addProgramMenu(const std::vector<ModulePtr>& modules);
QStringList addOverlayMenu(const std::vector<ModulePtr>& modules);
// The module and item indices an Add menu row names: read from the text
// before its first "=>" only, so a name holding "=>", ",", "M", "P" or "O"
// does not disturb them. `letter` is 'P' or 'O'. Nothing for a row without
// both numbers.
struct ItemAt {
    int module = -1;
    int item = -1;
};
std::optional<ItemAt> addRowItem(const QString& row, QChar letter);

// A selection pop-up's row: the item's name and a tag that says which item
// it stands for: "module@item" for a program or overlay, the module's index
// alone for a module.
struct PopupRow {
    QString text;
    QString tag;
};
std::vector<PopupRow> programPopup(const std::vector<ModulePtr>& modules);
std::vector<PopupRow> overlayPopup(const std::vector<ModulePtr>& modules);
// Plugged modules only (1 and up): user memory is never the module page's.
std::vector<PopupRow> modulePopup(const std::vector<ModulePtr>& modules);
// The tag of item `item` of module `module` (item -1: the module's own tag);
// empty for an item that is not stored.
QString tagOf(int module, int item = -1);
// The module and item a tag names (item -1 for a module's own tag); nothing
// for a tag that is not one.
std::optional<ItemAt> tagItem(const QString& tag);
// The row bearing the tag, -1 for none (an empty tag matches nothing).
int rowOf(const std::vector<PopupRow>& rows, const QString& tag);

// The texts shown in an empty program description and instructions.
inline constexpr char kDescriptionPlaceholder[] =
    "--Type a General Description of the Program Here --";
inline constexpr char kInstructionsPlaceholder[] = "--Type Usage Instructions Here --";

}  // namespace EditorPages
