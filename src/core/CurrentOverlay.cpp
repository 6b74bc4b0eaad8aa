/*
 * Tracks the overlay whose array the keys use by comparing addresses, not contents. Each switch
 * goes through UseOverlay, which puts the array in use, notes its position and module, and only
 * then marks the change and tells the view. SettleOverlay reads that note after the lists changed,
 * to find the overlay again or a successor.
 */
#include "core/CurrentOverlay.h"

#include "core/FaceView.h"
#include "core/Machine.h"

#include <algorithm>

namespace General {

namespace {

// Noted positions can outlive the lists they came from, so a negative or too large one, or an
// empty module slot, gives null instead of being indexed.
OverlayClass* overlayAt(const Machine& m, int module, int index) {
    const auto& modules = m.calc.CModules;
    if (module < 0 || module >= int(modules.size()) || !modules[size_t(module)]) return nullptr;
    const auto& overlays = modules[size_t(module)]->Ovl;
    if (index < 0 || index >= int(overlays.size())) return nullptr;
    return overlays[size_t(index)].get();
}

int moduleIndexOf(const Machine& m, const ModuleClass* module) {
    const auto& modules = m.calc.CModules;
    for (size_t i = 0; i < modules.size(); ++i)
        if (modules[i].get() == module) return int(i);
    return -1;
}

// Where the current overlay is, as it is now: noted for the one that takes
// its place should it go.
void note(Machine& m, const OverlayAt& at) {
    m.calc.currOvlMod = at.module;
    m.calc.currOvl = at.index;
    m.sim.OvlHolder = m.calc.CModules[size_t(at.module)];
}

}  // namespace

OverlayAt CurrentOverlay(const Machine& m) {
    const QStringList* active = m.sim.USERASN.get();
    if (!active) return {};
    const VarsCalculator& c = m.calc;
    // Where it was last seen first: nothing else can be meant there.
    if (OverlayClass* o = overlayAt(m, c.currOvlMod, c.currOvl); o && o->ASN.get() == active)
        return {c.currOvlMod, c.currOvl, o};
    for (int mi = 0; mi < int(c.CModules.size()); ++mi) {
        const auto& overlays = c.CModules[size_t(mi)]->Ovl;
        for (int o = 0; o < int(overlays.size()); ++o)
            if (overlays[size_t(o)]->ASN.get() == active) return {mi, o, overlays[size_t(o)].get()};
    }
    return {};
}

bool UseOverlay(Machine& m, int module, int index) {
    OverlayClass* overlay = overlayAt(m, module, index);
    if (!overlay) return false;
    // Compared before Useit, which makes the two the same array. Choosing the current overlay
    // again still refreshes the note but marks no change.
    const bool changed = m.sim.USERASN != overlay->ASN;
    overlay->Useit(m);
    note(m, {module, index, overlay});
    if (changed) {
        m.changes().mark(Aspect::Overlays | Aspect::Pointer);
        if (FaceView* view = m.view()) view->keysChanged();
    }
    return true;
}

void SettleOverlay(Machine& m) {
    if (const OverlayAt at = CurrentOverlay(m)) {
        note(m, at);
        return;
    }
    const VarsCalculator& c = m.calc;
    // The module that held it, wherever it went; user memory also when a
    // memory read replaced it.
    int module = moduleIndexOf(m, m.sim.OvlHolder.lock().get());
    // A replaced user memory is not the noted holder any more, but still stands at index 0.
    if (module < 0 && c.currOvlMod == 0) module = 0;
    if (module >= 0) {
        // If overlay 2 of 0 to 2 was current and is removed, last is 1 and the clamp gives 1. A
        // negative last has to skip the clamp, whose bounds would be reversed.
        const int last = c.CModules[size_t(module)]->lastOvl();
        if (last >= 0 && UseOverlay(m, module, std::clamp(c.currOvl, 0, last))) return;
    }
    UseOverlay(m, 0, 0);
}

// Compares contents, not addresses; the given position goes first, so it wins among overlays with
// equal assignments.
bool UseOverlayHolding(Machine& m, const QStringList& assignments, int module, int index) {
    if (const OverlayClass* o = overlayAt(m, module, index); o && *o->ASN == assignments)
        return UseOverlay(m, module, index);
    const auto& modules = m.calc.CModules;
    for (int mi = 0; mi < int(modules.size()); ++mi) {
        const auto& overlays = modules[size_t(mi)]->Ovl;
        for (int o = 0; o < int(overlays.size()); ++o)
            if (*overlays[size_t(o)]->ASN == assignments) return UseOverlay(m, mi, o);
    }
    return false;
}

void StartOverlay(Machine& m, int module, int index, bool known, const QStringList& shown) {
    if (known && UseOverlay(m, module, index)) return;
    if (UseOverlayHolding(m, shown, module, index)) return;
    UseOverlay(m, 0, 0);
}

void MarkOverlayChanged(Machine& m) {
    const OverlayAt at = CurrentOverlay(m);
    // Module 0, the user memory, gets no NeedSave, nor does the -1 of no current overlay.
    if (at.module >= 1) {
        m.calc.CModules[size_t(at.module)]->NeedSave = true;
        m.changes().mark(Aspect::Modules);
    }
    m.changes().mark(Aspect::Overlays);
}

}  // namespace General
