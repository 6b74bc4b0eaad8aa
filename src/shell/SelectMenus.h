#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class Machine;

// The Select Program, Select Overlay and Select Module submenus as data: the
// entries a rebuild puts in them, and what choosing an entry does to the
// program pointer and the active overlay. The menu bar turns the entries into
// items; the items keep the tags, which the choices read back.
//
// A tag names its target by position ("m@p", "m@o", "m"), so it may be stale
// by the time it is chosen (program memory changed since the rebuild): a tag
// naming nothing that exists any more is taken like a header's and moves
// nothing.
namespace SelectMenus {

struct Entry {
    QString caption;
    QString tag;  // empty for a module's header
    bool checked = false;

    bool operator==(const Entry&) const = default;
};

// A header per module that has programs, then its programs indented; the
// current program checked.
std::vector<Entry> programs(const Machine& m);
// The same for overlays; overlay 0 of user memory is always "    USER Assign".
// The current overlay is checked, the one whose assignments the keys use.
std::vector<Entry> overlays(const Machine& m);
// Every module; the current one checked.
std::vector<Entry> modules(const Machine& m);

// A program: the pointer to its first line.
void chooseProgram(Machine& m, QStringView tag);
// An overlay: current, its assignments the active ones (its very array), USER
// mode on. The program pointer stays where it is.
void chooseOverlay(Machine& m, QStringView tag);
// Another module: current, the pointer on its program 0, line 0; the current
// overlay index stays.
void chooseModule(Machine& m, QStringView tag);

}  // namespace SelectMenus
