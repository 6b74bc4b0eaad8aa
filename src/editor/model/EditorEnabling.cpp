/*
 * Turns a snapshot of the editor's state into on/off flags for its buttons, and supplies the fixed
 * menu list and the Print captions. The rules write each flag by slot number, and the lookup by
 * control finds the same slot again through the button table, so slot order and table order must
 * agree. Nothing is kept between calls: the caller gathers the inputs, then applies the flags and
 * the two unsaved marks itself.
 */
#include "editor/model/EditorEnabling.h"

namespace EditorEnabling {

namespace {

// Positions in both kButtonList and Outcome::enabled. A button added or moved here needs the same
// change in the table, or its flag would land on another button.
enum Slot : int {
    DelPrg,
    DupPrg,
    SaveMemPrg,
    DelLine,
    RBScript,
    DelOvl,
    DupOvl,
    SaveMemOvl,
    BuildIn,
    InsPrgLbl,
    InsModLbl,
    DelMod,
    DupMod,
    SaveMemMod,
    ModPrgDel,
    ModClrPrgs,
    ModOvlDel,
    ModClrOvls,
};

using Ctl = EditorControls::Id;

constexpr Button kButtonList[kButtons] = {
    {Ctl::beDel, 0},         {Ctl::beDuplicate, 0},  {Ctl::beSaveMem, 0},
    {Ctl::beDelLine, -1},    {Ctl::beRBScript, -1},  {Ctl::beDel, 1},
    {Ctl::beDuplicate, 1},   {Ctl::beSaveMem, 1},    {Ctl::beBuildIn, -1},
    {Ctl::beInsPrgLbl, -1},  {Ctl::beInsModLbl, -1}, {Ctl::beDel, 2},
    {Ctl::beDuplicate, 2},   {Ctl::beSaveMem, 2},    {Ctl::beModPrgDel, -1},
    {Ctl::beModClrPrgs, -1}, {Ctl::beModOvlDel, -1}, {Ctl::beModClrOvls, -1},
};

using enum MenuIds::Id;
constexpr MenuId kItemsOff[] = {
    MFileLoadMem,   MFileSaveMem,  MFileQuit,     MEditAbout,    MEditPref,    MEditReset,
    MViewRegisters, MViewPrinter,  MViewFrame,    MViewFloating, MViewDefault, MViewLayOut,
    MViewShowKey,   MViewDecrease, MViewIncrease, MViewFull,     MViewNormal,  MViewSmall,
    MenuProgram,    MPrgSelect,    MPrgEditor,    MPrgLoad,      MPrgSave,     MPrgDelSel,
    MPrgClearAll,   MenuOverlays,  MOvlEditor,    MOvlLoad,      MOvlSave,     MOvlDelSel,
    MOvlClearAll,   MOvlClrASN,    MenuModules,   MModEditor,    MModLoad,     MModSelect,
    MModDelSel,     MModClearAll,
};

}  // namespace

std::span<const Button> buttons() {
    return kButtonList;
}

// Id and index must both match: beDel with index 1 finds slot 5, while beDel with the default
// index -1 finds nothing and gives false.
bool Outcome::isEnabled(EditorControls::Id id, int index) const {
    for (int i = 0; i < kButtons; ++i)
        if (kButtonList[i].index == index && kButtonList[i].id == id) return enabled[size_t(i)];
    return false;
}

Outcome rules(const Inputs& in) {
    Outcome out;
    auto set = [&out](Slot s, bool on) { out.enabled[size_t(s)] = on; };

    set(DelPrg, in.prgIndex >= 0);
    set(DupPrg, in.prgIndex >= 0);
    // Decided before the save button, so typing in the code list turns that button on in the same
    // pass, before the record itself has been marked.
    out.markProgram = in.code.needSave;
    set(SaveMemPrg, in.prgNeedSave || out.markProgram);
    // An empty list or a cursor outside the rows switches off both line buttons, whatever text
    // codeCursorInstruction still holds.
    const bool codeRow = in.code.hasCursorRow();
    set(DelLine, codeRow);
    set(RBScript, codeRow && in.codeCursorInstruction.contains(QLatin1String("ROM RB:")));

    set(DelOvl, in.ovlIndex > 0 || (in.ovlIndex == 0 && in.ovlModId > 0));
    set(DupOvl, in.ovlIndex >= 0);
    // One record holds both key lists, so a change in either marks the overlay.
    out.markOverlay = in.asn[0].needSave || in.asn[1].needSave;
    set(SaveMemOvl, in.ovlNeedSave || out.markOverlay);
    // Only the list that inserts go to counts: with the shifted list as target, a cursor in the
    // normal list leaves the three insert buttons off.
    const bool keyRow = in.asn[in.targetNormal ? 0 : 1].hasCursorRow();
    set(BuildIn, keyRow);
    set(InsPrgLbl, keyRow);
    set(InsModLbl, keyRow);

    set(DelMod, in.modIndex > 0);
    set(DupMod, in.modIndex >= 0);
    set(SaveMemMod, in.modNeedSave);
    set(ModPrgDel, in.modPrgSelected);
    set(ModClrPrgs, in.modPrgSelected);
    set(ModOvlDel, in.modOvlSelected);
    set(ModClrOvls, in.modOvlSelected);
    return out;
}

std::span<const MenuId> itemsOff() {
    return kItemsOff;
}

// A page number outside 0 to 2 falls back to the general caption.
QString printCaption(int page) {
    switch (page) {
        case 0:
            return QStringLiteral("Print Program");
        case 1:
            return QStringLiteral("Print Overlay");
        case 2:
            return QStringLiteral("Print Module");
        default:
            return QStringLiteral("Print...");
    }
}

}  // namespace EditorEnabling
