/*
 * Holds the fixed description of the editor window's controls as one compile-time table and
 * answers questions about it. Each row gives a control its id and array index, its kind, the
 * container it sits in, its rectangle, its texts and its flags. Callers walk the rows through
 * all() or fetch one with find(), then turn the packed texts into usable strings with helpTag(),
 * parts() and label(). pageOf() and parentOf() describe how the containers nest, so a row needs to
 * name only its innermost one. Nothing here creates a widget or changes after start-up.
 */
#include "editor/model/EditorControls.h"

#include <QMetaEnum>

namespace EditorControls {

namespace {

using K = Kind;
using C = Container;
using enum Id;

// The actions' column: bevel buttons 150 x 20 at x 625, their headings above
// them; the same places on each page.
constexpr QRect action(int top) {
    // Only the top edge varies, so the column moves or widens as a whole from this one line. Tops
    // in a group step by 25: action(120) covers y 120 to 140 and action(145) starts 5 below it. It
    // has to stay constexpr because the constexpr table calls it.
    return {625, top, 150, 20};
}
// Starts 5 to the left of the action column and is 10 wider, so it overhangs the buttons evenly: x
// 620 to 780 around 625 to 775. Its top of 55 is where the heading at 35 ends.
constexpr QRect kPopup{620, 55, 160, 22};
constexpr QRect kSelectHeading = action(35);
// A heading has the size of a button and its group's first button starts where it ends, here 100 +
// 20 = 120. If a heading moves, the action() tops of its group must move by the same amount in the
// rows of all three pages.
constexpr QRect kGeneralHeading = action(100);
// The group above ends with the duplicate button at 195 + 20 = 215, which leaves a gap of 20
// before this heading.
constexpr QRect kFileHeading = action(235);
// Follows the last file button, which ends at 305 + 20 = 325. The edit group's own buttons run
// from 365 to 435, and on the overlays page the radio buttons come right after, at 440.
constexpr QRect kEditHeading = action(345);

// clang-format off
constexpr Control kControls[] = {
    {TabPanel1, -1, K::TabPanel, C::Window, {10, 0, 780, 540},
     u"Programs\tOverlays\tApplication Modules", u"", 1, 0, None},
    {stNamOvl, -1, K::Static, C::Overlays, {40, 40, 140, 22},
     u"Overlay Name ", u"", 0, 14, AlignRight},
    {efName, 1, K::Field, C::Overlays, {180, 40, 375, 22}, u"", u"", 1, 14, Bold},
    {stShiftOvl, -1, K::Static, C::Overlays, {315, 70, 240, 20},
     u"Shift Key", u"", 2, 12, AlignCenter},
    {stNorOvl, -1, K::Static, C::Overlays, {45, 70, 240, 20},
     u"Normal Key", u"", 3, 12, AlignCenter},
    {lbASN, 1, K::Grid, C::Overlays, {315, 90, 240, 435},
     u"Key\tFunction\tText", u"", 1, 12, None},
    {lbASN, 0, K::Grid, C::Overlays, {45, 90, 240, 435},
     u"Key\tFunction\tText", u"", 1, 12, None},
    {efName, 0, K::Field, C::Programs, {180, 40, 410, 22}, u"", u"", 8, 14, Bold},
    {stNamPrg, -1, K::Static, C::Programs, {40, 40, 140, 22},
     u"Program Name ", u"", 9, 14, AlignRight},
    {PagePanel1, -1, K::PagePanel, C::Programs, {220, 80, 370, 450}, u"", u"", 7, 0, None},
    {grBasic, -1, K::Group, C::Script, {225, 85, 360, 440},
     u"ROM Function Editor: Basic Script", u"", 6, 12, None},
    {beOper, 3, K::CustomBevel, C::ScriptGroup, {490, 115, 85, 20}, u"Logic", u"", 0, 10, Menu},
    {beOper, 2, K::CustomBevel, C::ScriptGroup, {405, 115, 85, 20},
     u"Structure", u"", 1, 10, Menu},
    {beOper, 1, K::CustomBevel, C::ScriptGroup, {320, 115, 85, 20}, u"Trig", u"", 2, 10, Menu},
    {beOper, 0, K::CustomBevel, C::ScriptGroup, {235, 115, 85, 20}, u"Math", u"", 3, 10, Menu},
    {beCheckPRG, -1, K::Bevel, C::ScriptGroup, {345, 495, 120, 20},
     u"Check Syntax", u"", 4, 10, Disabled},
    {efBasic, -1, K::Area, C::ScriptGroup, {235, 135, 340, 350},
     u"", u"", 5, 10, VScroll | HScroll | TypesTab},
    {grDescPrg, -1, K::Group, C::Description, {225, 85, 360, 440}, u"", u"", 2, 12, None},
    {stInstruc, -1, K::Static, C::DescGroup, {235, 260, 340, 20},
     u"Program Instructions", u"", 1, 12, AlignCenter},
    {efInstrucPrg, -1, K::Area, C::DescGroup, {235, 280, 340, 150}, u"", u"", 1, 12, VScroll},
    {efDescPrg, -1, K::Area, C::DescGroup, {235, 110, 340, 150}, u"", u"", 1, 12, VScroll},
    {stDesPrg, -1, K::Static, C::DescGroup, {235, 90, 340, 20},
     u"Program Description", u"", 1, 12, AlignCenter},
    {stInstruc1, -1, K::Static, C::DescGroup, {235, 430, 340, 20},
     u"Current Selected Line Comment", u"", 1, 12, AlignCenter},
    {efComment, -1, K::PlainArea, C::Description, {235, 450, 340, 60}, u"", u"", 1, 0, VScroll},
    {efName, 2, K::Field, C::Modules, {180, 40, 405, 22}, u"Untitled", u"", 11, 14, Bold},
    {stDescMod, -1, K::Static, C::Modules, {25, 70, 560, 22},
     u"Module General Description", u"", 12, 12, AlignCenter},
    {stNamMod, -1, K::Static, C::Modules, {40, 40, 140, 22},
     u"Module Name ", u"", 13, 14, AlignRight},
    {efDescMod, -1, K::Area, C::Modules, {25, 90, 560, 190},
     u"", u"Write the description\rof the selected label here", 14, 12, VScroll},
    {lbModOvl, -1, K::List, C::Modules, {315, 295, 270, 200},
     u"Overlays in the Module", u"", 15, 12, None},
    {lbModPrg, -1, K::List, C::Modules, {25, 295, 270, 200},
     u"Programs in the Module", u"", 16, 12, None},
    {beNew, 0, K::CustomBevel, C::Programs, action(120),
     u"New Program", u"Create a New Empty \rProgam in Memory", 1, 12, None},
    {beClrAll, 0, K::CustomBevel, C::Programs, action(145),
     u"Clear All Code", u"Clear All the code in the\rCurrent Program", 1, 12, None},
    {beDel, 0, K::CustomBevel, C::Programs, action(170),
     u"Delete Program", u"Delete de Current Program\rfrom Memory", 1, 12, None},
    {beLoad, 0, K::CustomBevel, C::Programs, action(255),
     u"Load From File...", u"Load a saved program to the \rprogram memory", 1, 12, None},
    {beSave, 0, K::CustomBevel, C::Programs, action(280),
     u"Save To File...", u"Save the current program \rcreating a Program file", 1, 12, None},
    {beDuplicate, 0, K::CustomBevel, C::Programs, action(195),
     u"Duplicate Program", u"Duplicates the current program", 1, 12, Disabled},
    {beInsertFX, -1, K::CustomBevel, C::Programs, action(365),
     u"Add Line",
     u"Insert qxztk command under the selected\rline of code", 1, 12, LargeBevel | Menu},
    {beDelLine, -1, K::CustomBevel, C::Programs, action(390),
     u"Delete Line", u"Delete the selected line\rof code", 1, 12, None},
    {beRBScript, -1, K::CustomBevel, C::Programs, action(415),
     u"Edit Basic Script", u"Show the Basic Script editor", 1, 12, Toggle | Disabled},
    {stPrgEdit, -1, K::Static, C::Programs, kGeneralHeading,
     u"General Actions", u"", 1, 12, AlignCenter},
    {stPrgLine, -1, K::Static, C::Programs, kEditHeading,
     u"Edit actions", u"", 1, 12, AlignCenter},
    {stPrgFile, -1, K::Static, C::Programs, kFileHeading,
     u"File Actions", u"", 1, 12, AlignCenter},
    {stPrg, -1, K::Static, C::Programs, kSelectHeading,
     u"Select Program", u"", 1, 12, AlignCenter},
    {puSelect, 0, K::Popup, C::Programs, kPopup, u"", u"Select a Program to Edit", 1, 14, None},
    {puSelect, 1, K::Popup, C::Overlays, kPopup, u"", u"", 1, 14, None},
    {stOvl, -1, K::Static, C::Overlays, kSelectHeading,
     u"Select Overlay", u"", 1, 12, AlignCenter},
    {stOvlFile, -1, K::Static, C::Overlays, kFileHeading,
     u"File Actions", u"", 1, 12, AlignCenter},
    {stOvlLine, -1, K::Static, C::Overlays, kEditHeading,
     u"Edit Actions", u"", 1, 12, AlignCenter},
    {stOvlEdit, -1, K::Static, C::Overlays, kGeneralHeading,
     u"General Actions", u"", 1, 12, AlignCenter},
    {beInsModLbl, -1, K::CustomBevel, C::Overlays, action(415),
     u"Insert Module Label", u"Insert an Application Module\rGlobal Label", 1, 12, Menu},
    {beBuildIn, -1, K::CustomBevel, C::Overlays, action(365),
     u"Insert Build-In", u"Insert qxztk Build In Function", 1, 12, LargeBevel | Menu},
    {beInsPrgLbl, -1, K::CustomBevel, C::Overlays, action(390),
     u"Insert Program Label", u"Insert a Program Memory\rGlobal Label", 1, 12, Menu},
    {beSave, 1, K::CustomBevel, C::Overlays, action(280), u"Save To File...", u"", 1, 12, None},
    {beLoad, 1, K::CustomBevel, C::Overlays, action(255),
     u"Load From File...", u"", 1, 12, None},
    {beDel, 1, K::CustomBevel, C::Overlays, action(170), u"Delete Overlay", u"", 1, 12, None},
    {beClrAll, 1, K::CustomBevel, C::Overlays, action(145), u"Clear All ASN", u"", 1, 12, None},
    {beNew, 1, K::CustomBevel, C::Overlays, action(120),
     u"New Overlay", u"Create a New Overlay in Memory", 1, 12, None},
    {puSelect, 2, K::Popup, C::Modules, kPopup, u"", u"Select a Module to Edit", 1, 14, None},
    {stMod, -1, K::Static, C::Modules, kSelectHeading,
     u"Select Module", u"", 1, 12, AlignCenter},
    {stModFile, -1, K::Static, C::Modules, kFileHeading,
     u"File Actions", u"", 1, 12, AlignCenter},
    {stModLine, -1, K::Static, C::Modules, kEditHeading,
     u"Edit actions", u"", 1, 12, AlignCenter},
    {stModEdit, -1, K::Static, C::Modules, kGeneralHeading,
     u"General Actions", u"", 1, 12, AlignCenter},
    {beModClrOvls, -1, K::CustomBevel, C::Modules, action(390),
     u"Clear Overlays", u"Remove all Overlays from current\rApplication Module", 1, 12, None},
    {beModClrPrgs, -1, K::CustomBevel, C::Modules, action(365),
     u"Clear Programs", u"Remove all Programs from current\rApplication Module", 1, 12, None},
    {beSave, 2, K::CustomBevel, C::Modules, action(280), u"Save To File...", u"", 1, 12, None},
    {beLoad, 2, K::CustomBevel, C::Modules, action(255), u"Load From File...", u"", 1, 12, None},
    {beDel, 2, K::CustomBevel, C::Modules, action(170),
     u"Remove Module", u"Unplug the selected application module\rfrom the calculator", 1, 12, None},
    {beClrAll, 2, K::CustomBevel, C::Modules, action(145),
     u"Clear Included",
     u"Remove al Programs and Overlays included\rin the current Application Module", 1, 12, None},
    {beNew, 2, K::CustomBevel, C::Modules, action(120),
     u"New Module", u"Create a New Empty \rApplication Module", 1, 12, None},
    {rbTarget, 0, K::Radio, C::Overlays, {630, 440, 70, 20}, u"Normal", u"", 61, 12, Selected},
    {rbTarget, 1, K::Radio, C::Overlays, {715, 440, 70, 20}, u"Shift", u"", 62, 12, None},
    {beSaveMem, 2, K::CustomBevel, C::Modules, action(305),
     u"Save to Memory", u"", 1, 12, Disabled},
    {beSaveMem, 1, K::CustomBevel, C::Overlays, action(305),
     u"Save To Memory", u"", 1, 12, Disabled},
    {beSaveMem, 0, K::CustomBevel, C::Programs, action(305),
     u"Save To Memory",
     u"Save the current program to the\rcalculator's Program Memory", 1, 12, Disabled},
    {lbCode, -1, K::Grid, C::Programs, {25, 80, 180, 450}, u"Line#\tCode\t", u"", 1, 12, None},
    {RbTest, -1, K::Host, C::Window, {}, u"", u"", 0, 0, None},
    {beDuplicate, 1, K::CustomBevel, C::Overlays, action(195),
     u"Duplicate Overlay", u"", 1, 12, Disabled},
    {beDuplicate, 2, K::CustomBevel, C::Modules, action(195),
     u"Duplicate Module", u"", 1, 12, Disabled},
    {beModPrgAdd, -1, K::Bevel, C::Modules, {95, 505, 60, 22}, u"Add", u"", 66, 12, Menu},
    {beModPrgDel, -1, K::Bevel, C::Modules, {165, 505, 60, 22}, u"Delete", u"", 1, 12, None},
    {beModOvlAdd, -1, K::Bevel, C::Modules, {385, 505, 60, 22}, u"Add", u"", 1, 12, Menu},
    {beModOvlDel, -1, K::Bevel, C::Modules, {455, 505, 60, 22}, u"Delete", u"", 1, 12, None},
    {BuClose, -1, K::Push, C::Window, {640, 500, 120, 22},
     u"Close Editor", u"Close the Editor Window", 4, 12, DefaultCancel},
    {Separator1, -1, K::Separator, C::Window, {610, 20, 4, 520}, u"", u"", 3, 0, None},
};
// clang-format on

}  // namespace

// Reads the enumerator's spelling from Qt's meta-object data, so no second list of names has to be
// kept in step with Id. Renaming an enumerator therefore changes the string returned here and
// every label built on it.
QString nameOf(Id id) {
    // valueToKey returns a null pointer for a value that is no enumerator, and fromLatin1 turns
    // that into a null QString, so a bad id gives an empty name and no crash.
    return QString::fromLatin1(QMetaEnum::fromType<Id>().valueToKey(int(id)));
}

// The table marks line breaks in help texts with a carriage return, while Qt breaks lines at a
// newline. The replacement is one for one, so a blank before the break stays, and a row without
// help gives an empty string.
QString Control::helpTag() const {
    return QString::fromUtf16(help).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// One caption can carry several texts separated by tabs: the page titles of the tab panel or the
// column headings of a grid.
QStringList Control::parts() const {
    // split keeps empty parts, so the position of a part is its column number. "Line#\tCode\t"
    // gives three parts, the last one empty, and dropping the final tab would lose that column. A
    // caption without tabs comes back as a single part, even when it is empty.
    return Caption().split(QLatin1Char('\t'));
}

// Tells the members of a control array apart, which share one id and so one name. Index 2 of
// beOper reads "beOper(2)", while a control outside any array, with index -1, reads as its bare
// name. Index 0 is a real member and keeps its brackets.
QString Control::label() const {
    return index < 0 ? Name()
                     : Name() + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

// The span views the static table without copying it, so it and pointers into it stay valid for
// the life of the program. The rows come in table order.
std::span<const Control> all() {
    return kControls;
}

// Both id and index must match. A control array has no row with index -1, so asking for efName
// with -1 gives null, as does asking for TabPanel1 with 0.
const Control* find(Id id, int index) {
    // A linear walk that stops at the first match. A second row with the same id and index would
    // never be found here, though all() would still list it, so each pair must stay unique.
    for (const Control& c : kControls)
        if (c.index == index && c.id == id) return &c;
    // Callers must be ready for null, since a valid id with the wrong index ends here too.
    return nullptr;
}

// The numbers follow the order of the titles in TabPanel1's caption, and they are also the indexes
// of the per-page arrays such as puSelect and beNew. Reordering the tabs means changing all of
// these together.
int pageOf(Container c) {
    switch (c) {
        case Container::Window:
            // No page at all: BuClose and Separator1 lie within the tab panel's rectangle but
            // belong to the window, so they are not tied to one tab.
            return -1;
        case Container::Programs:
        case Container::Description:
        case Container::Script:
        case Container::DescGroup:
        case Container::ScriptGroup:
            // The nested containers answer with the page that holds them, so a button in
            // ScriptGroup counts as page 0 without a climb through parentOf().
            return 0;
        case Container::Overlays:
            return 1;
        case Container::Modules:
            return 2;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // that warns about unhandled enumerators can point out a container added later.
    return -1;
}

// Gives one step outwards, not the whole chain: ScriptGroup leads to Script, then Programs, then
// Window. Rectangles in the table do not follow this nesting. They all share one origin, so the
// script buttons at y 115 lie inside a group whose own top is 85.
Container parentOf(Container c) {
    switch (c) {
        case Container::Window:
        case Container::Programs:
        case Container::Overlays:
        case Container::Modules:
            // Window is its own parent, so a loop that climbs outwards has to stop on reaching
            // Window, as it will never meet an end marker.
            return Container::Window;
        case Container::Description:
        case Container::Script:
            // Description and Script are siblings on the programs page, and their groups fill the
            // same rectangle.
            return Container::Programs;
        case Container::DescGroup:
            return Container::Description;
        case Container::ScriptGroup:
            return Container::Script;
    }
    return Container::Window;
}

}  // namespace EditorControls
