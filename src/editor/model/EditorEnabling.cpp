#include "editor/model/EditorEnabling.h"

namespace EditorEnabling {

namespace {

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

constexpr Button kButtonList[kButtons] = {
    {u"beDel", 0},        {u"beDuplicate", 0},   {u"beSaveMem", 0},    {u"beDelLine", -1},
    {u"beRBScript", -1},  {u"beDel", 1},         {u"beDuplicate", 1},  {u"beSaveMem", 1},
    {u"beBuildIn", -1},   {u"beInsPrgLbl", -1},  {u"beInsModLbl", -1}, {u"beDel", 2},
    {u"beDuplicate", 2},  {u"beSaveMem", 2},     {u"beModPrgDel", -1}, {u"beModClrPrgs", -1},
    {u"beModOvlDel", -1}, {u"beModClrOvls", -1},
};

const char16_t* const kItemsOff[] = {
    u"MFileLoadMem", u"MFileSaveMem",   u"MFileQuit",    u"MEditAbout",    u"MEditPref",
    u"MEditReset",   u"MViewRegisters", u"MViewPrinter", u"MViewFrame",    u"MViewFloating",
    u"MViewDefault", u"MViewLayOut",    u"MViewShowKey", u"MViewDecrease", u"MViewIncrease",
    u"MViewFull",    u"MViewNormal",    u"MViewSmall",   u"MenuProgram",   u"MPrgSelect",
    u"MPrgEditor",   u"MPrgLoad",       u"MPrgSave",     u"MPrgDelSel",    u"MPrgClearAll",
    u"MenuOverlays", u"MOvlEditor",     u"MOvlLoad",     u"MOvlSave",      u"MOvlDelSel",
    u"MOvlClearAll", u"MOvlClrASN",     u"MenuModules",  u"MModEditor",    u"MModLoad",
    u"MModSelect",   u"MModDelSel",     u"MModClearAll",
};

}  // namespace

std::span<const Button> buttons() {
    return kButtonList;
}

bool Outcome::isEnabled(QStringView name, int index) const {
    for (int i = 0; i < kButtons; ++i)
        if (kButtonList[i].index == index && QStringView(kButtonList[i].name) == name)
            return enabled[size_t(i)];
    return false;
}

Outcome rules(const Inputs& in) {
    Outcome out;
    auto set = [&out](Slot s, bool on) { out.enabled[size_t(s)] = on; };

    set(DelPrg, in.prgIndex >= 0);
    set(DupPrg, in.prgIndex >= 0);
    out.markProgram = in.code.needSave;
    set(SaveMemPrg, in.prgNeedSave || out.markProgram);
    const bool codeRow = in.code.hasCursorRow();
    set(DelLine, codeRow);
    set(RBScript, codeRow && in.codeCursorInstruction.contains(QLatin1String("ROM RB:")));

    set(DelOvl, in.ovlIndex >= 0);
    set(DupOvl, in.ovlIndex >= 0);
    out.markOverlay = in.asn[0].needSave || in.asn[1].needSave;
    set(SaveMemOvl, in.ovlNeedSave || out.markOverlay);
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

std::span<const char16_t* const> itemsOff() {
    return kItemsOff;
}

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
