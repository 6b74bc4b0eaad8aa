#include "shell/MenuRules.h"

#include "core/Flags.h"
#include "core/Machine.h"
#include "shell/ScaleSteps.h"

#include <QHash>

namespace MenuRules {

namespace {

using Kind = HostWindow::Kind;
using Test = bool (*)(const Inputs& in, int index);

bool always(const Inputs&, int) {
    return true;
}
bool never(const Inputs&, int) {
    return false;
}
bool userMemory(const Inputs& in) {
    return in.currMod == 0;
}

struct Rule {
    const char16_t* name;
    Test enabled;  // null: left to the automatic state
    Test checked;  // null: no check mark
    const char16_t* caption = nullptr;
};

// One row per item the host windows name.
const Rule kRules[] = {
    {u"MFileLoadMem", always, nullptr},
    {u"MFileSave", always, nullptr},
    {u"MFileImport", always, nullptr},
    {u"MFileExport", always, nullptr},
    // Another window may have renamed it (the editor prints its own item).
    {u"MFilePrint", always, nullptr, u"Print..."},
    {u"MFileQuit", always, nullptr},

    {u"MEditCut", always, nullptr},
    {u"MEditCopy", always, nullptr},
    {u"MEditPaste", [](const Inputs& in, int) { return in.clipboardText; }, nullptr},
    {u"MEditClear", always, nullptr},
    {u"MEditSelectAll", never, nullptr},
    {u"MEditReset", always, nullptr},
    {u"MEditPref", always, nullptr},
    {u"MEditAbout", always, nullptr},

    {u"MForTypeSelect", never, nullptr},
    {u"MForSizeSelect", never, nullptr},
    {u"MForFix", always, [](const Inputs& in, int) { return in.fix && !in.eng; }},
    {u"MForSci", always, [](const Inputs& in, int) { return !in.fix && !in.eng; }},
    {u"MForEng", always, [](const Inputs& in, int) { return !in.fix && in.eng; }},
    {u"MForDecSel", always, nullptr},
    // A count of 10 to 15 (flags written by a script or a file) marks none.
    {u"MDecimals", nullptr, [](const Inputs& in, int index) { return index == in.digits; }},

    {u"MViewSmall", [](const Inputs& in, int) { return in.scale >= ScaleSteps::kSmall; },
     [](const Inputs& in, int) { return in.scale == ScaleSteps::kSmall; }},
    {u"MViewNormal", always, [](const Inputs& in, int) { return in.scale == ScaleSteps::kNormal; }},
    {u"MViewFull", always, [](const Inputs& in, int) { return in.scale == ScaleSteps::kFull; }},
    {u"MViewIncrease", always, nullptr},
    {u"MViewDecrease", always, nullptr},
    {u"MViewShowKey", always, [](const Inputs& in, int) { return in.butHelp; }},
    {u"MViewLayOut", always, [](const Inputs& in, int) { return in.layOut; }},
    {u"MViewDefault", [](const Inputs& in, int) { return in.W != Kind::Main; },
     [](const Inputs& in, int) { return in.W == Kind::Main; }},
    {u"MViewFloating", [](const Inputs& in, int) { return in.W != Kind::Float; },
     [](const Inputs& in, int) { return in.W == Kind::Float; }},
    {u"MViewFrame", [](const Inputs& in, int) { return in.W != Kind::Box; },
     [](const Inputs& in, int) { return in.W == Kind::Box; }},
    {u"MViewPrinter", always, [](const Inputs& in, int) { return in.printer; }},
    {u"MViewRegisters", always, [](const Inputs& in, int) { return in.memView; }},

    {u"MPrgEditor", always, nullptr},
    {u"MPrgLoad", always, nullptr},
    {u"MPrgSave", [](const Inputs& in, int) { return in.validProgram; }, nullptr},
    {u"MPrgDelSel", [](const Inputs& in, int) { return userMemory(in) && in.validProgram; },
     nullptr},
    {u"MPrgClearAll", [](const Inputs& in, int) { return userMemory(in); }, nullptr},
    {u"MPrgSelect", [](const Inputs& in, int) { return in.programEntries; }, nullptr},

    {u"MOvlEditor", always, nullptr},
    {u"MOvlLoad", always, nullptr},
    {u"MOvlSave", [](const Inputs& in, int) { return in.validOverlay; }, nullptr},
    {u"MOvlDelSel", [](const Inputs& in, int) { return userMemory(in) && in.validOverlay; },
     nullptr},
    {u"MOvlClrASN", always, nullptr},
    {u"MOvlClearAll", [](const Inputs& in, int) { return userMemory(in) && in.validOverlay; },
     nullptr},
    {u"MOvlSelect", [](const Inputs& in, int) { return in.overlayEntries; }, nullptr},

    {u"MModEditor", always, nullptr},
    {u"MModLoad", always, nullptr},
    {u"MModDelSel", [](const Inputs& in, int) { return in.currMod > 0; }, nullptr},
    {u"MModClearAll", [](const Inputs& in, int) { return in.modules > 1; }, nullptr},
    // User memory is always there, so the module list is never empty.
    {u"MModSelect", [](const Inputs& in, int) { return in.modules > 0; }, nullptr},
};

const Rule* ruleOf(QStringView name) {
    static const QHash<QStringView, const Rule*> byName = [] {
        QHash<QStringView, const Rule*> h;
        for (const Rule& r : kRules)
            h.insert(QStringView(r.name), &r);
        return h;
    }();
    return byName.value(name, nullptr);
}

}  // namespace

Inputs inputs(const Machine& m, HostWindow::Kind W, bool clipboardText) {
    const VarsCalculator& c = m.calc;
    Inputs in;
    in.W = W;
    in.scale = m.sim.Scale;
    in.memView = m.sim.bMemView;
    in.butHelp = m.sim.bButHelp;
    in.layOut = m.sim.bLayOut;
    in.printer = m.flag(Flags::Printer);
    in.fix = m.flag(Flags::Fix);
    in.eng = m.flag(Flags::Eng);
    in.digits = 8 * m.flag(Flags::Digits8) + 4 * m.flag(Flags::Digits4) +
                2 * m.flag(Flags::Digits2) + m.flag(Flags::Digits1);
    in.currMod = c.currMod;
    in.modules = int(c.CModules.size());
    if (c.currMod >= 0 && c.currMod < in.modules) {
        const ModuleClass& module = *c.CModules[size_t(c.currMod)];
        in.validProgram = c.currPrg >= 0 && c.currPrg <= module.lastPrg();
        in.validOverlay = c.currOvl >= 0 && c.currOvl <= module.lastOvl();
    }
    for (const ModulePtr& module : c.CModules) {
        in.programEntries = in.programEntries || !module->Prg.empty();
        in.overlayEntries = in.overlayEntries || !module->Ovl.empty();
    }
    in.clipboardText = clipboardText;
    return in;
}

std::optional<ItemState> host(const Inputs& in, QStringView name, int index) {
    const Rule* r = ruleOf(name);
    if (!r) return std::nullopt;
    ItemState s;
    if (r->enabled) s.enabled = r->enabled(in, index);
    if (r->checked) s.checked = r->checked(in, index);
    if (r->caption) s.caption = QString::fromUtf16(r->caption);
    return s;
}

}  // namespace MenuRules
