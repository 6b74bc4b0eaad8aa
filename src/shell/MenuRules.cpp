/*
 * Decides how menu items look for a host window: enabled or not, ticked or not, and under which
 * caption. It works in two stages. inputs() copies what the rules need from the machine, the
 * settings and the caller's clipboard answer into a plain Inputs value, and host() then looks up
 * the item's row in the constant table kRules and runs that row's tests on the value. Since the
 * tests read nothing but Inputs and the index, a set of items judged from one snapshot is judged
 * consistently. An item without a row gets no answer from here.
 */
#include "shell/MenuRules.h"

#include "core/CurrentOverlay.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/WorkbenchSettings.h"
#include "shell/ScaleSteps.h"

#include <unordered_map>

namespace MenuRules {

namespace {

using enum MenuIds::Id;
using Kind = HostWindow::Kind;

using Test = bool (*)(const Inputs& in, int index);

bool always(const Inputs&, int) {
    return true;
}
bool never(const Inputs&, int) {
    return false;
}
// Module 0 is user memory, which is why MModDelSel asks for currMod > 0 and MModClearAll for more
// than one module. Without the index parameter this is not a Test, so rows call it through a
// lambda.
bool userMemory(const Inputs& in) {
    return in.currMod == 0;
}
// Stricter than the test of MOvlSave, which accepts an overlay of any module from 0 up; a negative
// module number fails both.
bool userOverlay(const Inputs& in) {
    return in.overlayModule == 0;
}
bool idle(const Inputs& in, int) {
    return !in.running;
}

// The tests are plain function pointers, so a lambda in the table must not capture anything:
// whatever a new rule depends on has to be added to Inputs and filled in inputs().
struct Rule {
    MenuId id;
    Test enabled;  // null: left to the automatic state
    Test checked;  // null: no check mark
    const char16_t* caption = nullptr;
};

// One row per item the host windows name.
const Rule kRules[] = {
    {MFileLoadMem, always, nullptr},
    {MFileSave, always, nullptr},
    {MFileImport, always, nullptr},
    {MFileExport, always, nullptr},
    // Another window may have renamed it (the editor prints its own item).
    {MFilePrint, always, nullptr, u"Print..."},
    {MFileQuit, always, nullptr},

    {MEditCut, idle, nullptr},
    {MEditCopy, always, nullptr},
    {MEditPaste, [](const Inputs& in, int) { return in.clipboardText && !in.running; }, nullptr},
    {MEditClear, idle, nullptr},
    {MEditSelectAll, never, nullptr},
    {MEditReset, idle, nullptr},
    {MEditPref, always, nullptr},
    {MEditAbout, always, nullptr},

    {MForTypeSelect, never, nullptr},
    {MForSizeSelect, never, nullptr},
    {MForFix, always, [](const Inputs& in, int) { return in.fix && !in.eng; }},
    {MForSci, always, [](const Inputs& in, int) { return !in.fix && !in.eng; }},
    {MForEng, always, [](const Inputs& in, int) { return !in.fix && in.eng; }},
    {MForDecSel, always, nullptr},
    // A count of 10 to 15 (flags written by a script or a file) marks none.
    {MDecimals, nullptr, [](const Inputs& in, int index) { return index == in.digits; }},

    {MViewSmall, [](const Inputs& in, int) { return in.scale >= ScaleSteps::kSmall; },
     [](const Inputs& in, int) { return in.scale == ScaleSteps::kSmall; }},
    {MViewNormal, always, [](const Inputs& in, int) { return in.scale == ScaleSteps::kNormal; }},
    {MViewFull, always, [](const Inputs& in, int) { return in.scale == ScaleSteps::kFull; }},
    {MViewIncrease, always, nullptr},
    {MViewDecrease, always, nullptr},
    {MViewShowKey, always, [](const Inputs& in, int) { return in.butHelp; }},
    {MViewLayOut, always, [](const Inputs& in, int) { return in.layOut; }},
    {MViewDefault, [](const Inputs& in, int) { return in.W != Kind::Main; },
     [](const Inputs& in, int) { return in.W == Kind::Main; }},
    {MViewFloating, [](const Inputs& in, int) { return in.W != Kind::Float; },
     [](const Inputs& in, int) { return in.W == Kind::Float; }},
    {MViewFrame, [](const Inputs& in, int) { return in.W != Kind::Box; },
     [](const Inputs& in, int) { return in.W == Kind::Box; }},
    {MViewPrinter, always, [](const Inputs& in, int) { return in.printer; }},
    {MViewRegisters, always, [](const Inputs& in, int) { return in.memView; }},

    {MPrgEditor, always, nullptr},
    {MPrgLoad, always, nullptr},
    {MPrgSave, [](const Inputs& in, int) { return in.validProgram; }, nullptr},
    {MPrgDelSel, [](const Inputs& in, int) { return userMemory(in) && in.validProgram; }, nullptr},
    {MPrgClearAll, [](const Inputs& in, int) { return userMemory(in); }, nullptr},
    {MPrgSelect, [](const Inputs& in, int) { return in.programEntries; }, nullptr},

    {MOvlEditor, always, nullptr},
    {MOvlLoad, always, nullptr},
    {MOvlSave, [](const Inputs& in, int) { return in.overlayModule >= 0; }, nullptr},
    {MOvlDelSel, [](const Inputs& in, int) { return userOverlay(in); }, nullptr},
    {MOvlClrASN, always, nullptr},
    {MOvlClearAll, [](const Inputs& in, int) { return userOverlay(in); }, nullptr},
    {MOvlSelect, [](const Inputs& in, int) { return in.overlayEntries; }, nullptr},

    {MModEditor, always, nullptr},
    {MModLoad, always, nullptr},
    {MModDelSel, [](const Inputs& in, int) { return in.currMod > 0; }, nullptr},
    {MModClearAll, [](const Inputs& in, int) { return in.modules > 1; }, nullptr},
    // User memory is always there, so the module list is never empty.
    {MModSelect, [](const Inputs& in, int) { return in.modules > 0; }, nullptr},
};

// The map is built at the first call and points into kRules, which lives as long as the program.
// emplace() keeps the first row of an id, so a second row for the same id would have no effect.
const Rule* ruleOf(MenuId id) {
    static const std::unordered_map<MenuId, const Rule*> byId = [] {
        std::unordered_map<MenuId, const Rule*> h;
        for (const Rule& r : kRules)
            h.emplace(r.id, &r);
        return h;
    }();
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

}  // namespace

Inputs inputs(const Machine& m, const WorkbenchSettings& w, HostWindow::Kind W,
              bool clipboardText) {
    const VarsCalculator& c = m.calc;
    Inputs in;
    in.W = W;
    in.scale = m.sim.Scale;
    in.memView = w.bMemView;
    in.butHelp = m.sim.bButHelp;
    in.layOut = m.sim.bLayOut;
    in.printer = m.flag(Flags::Printer);
    in.fix = m.flag(Flags::Fix);
    in.eng = m.flag(Flags::Eng);
    // The four flags are the bits of one number: with Digits8 and Digits1 set it is 8 + 1 = 9, and
    // MDecimals then ticks the item with index 9.
    in.digits = 8 * m.flag(Flags::Digits8) + 4 * m.flag(Flags::Digits4) +
                2 * m.flag(Flags::Digits2) + m.flag(Flags::Digits1);
    in.currMod = c.currMod;
    in.modules = int(c.CModules.size());
    // Checked before indexing: a currMod of -1 cast to size_t would reach far outside the list.
    // Out of range, validProgram stays as Inputs initialises it.
    if (c.currMod >= 0 && c.currMod < in.modules) {
        const ModuleClass& module = *c.CModules[size_t(c.currMod)];
        // lastPrg() is itself a valid number, hence <=.
        in.validProgram = c.currPrg >= 0 && c.currPrg <= module.lastPrg();
    }
    in.overlayModule = General::CurrentOverlay(m).module;
    // One module with a program or an overlay is enough, whether or not it is the current one.
    for (const ModulePtr& module : c.CModules) {
        in.programEntries = in.programEntries || !module->Prg.empty();
        in.overlayEntries = in.overlayEntries || !module->Ovl.empty();
    }
    in.clipboardText = clipboardText;
    in.running = m.sim.bRun;
    return in;
}

// The index matters only to MDecimals; the other tests ignore it.
std::optional<ItemState> host(const Inputs& in, MenuId id, int index) {
    const Rule* r = ruleOf(id);
    if (!r) return std::nullopt;
    ItemState s;
    // A null test leaves its field as ItemState initialises it, which differs from a test that
    // returns false.
    if (r->enabled) s.enabled = r->enabled(in, index);
    if (r->checked) s.checked = r->checked(in, index);
    if (r->caption) s.caption = QString::fromUtf16(r->caption);
    return s;
}

}  // namespace MenuRules
