#pragma once

#include <QStringList>

class Machine;
class OverlayClass;

// The one current overlay. The keys use the active USER assignments
// (VarsSimulator::USERASN), which are the very array of one overlay of
// program memory; that overlay is the current one. The Select Overlay tick,
// Save Overlay File, Remove Current Overlay, Clear Current Assignments, ASN,
// PRKEYS and the menu states all ask CurrentOverlay, never the program
// pointer, so that what they name is what the keys use.
//
// VarsCalculator::currOvl and currOvlMod keep where the current overlay
// stands. Whatever changes the lists (a module unplugged, an overlay removed,
// a memory loaded, a cold start, a start) ends with SettleOverlay, which keeps
// the current overlay current where it went or, when it left the lists,
// makes the one that takes its place current, so that the keys never use the
// assignments of an overlay that is no longer there.
namespace General {

struct OverlayAt {
    int module = -1;
    int index = -1;
    OverlayClass* overlay = nullptr;

    explicit operator bool() const { return overlay != nullptr; }
};

// The overlay whose array the keys use, where it stands; none while they use
// an array no listed overlay holds (a machine never cold-started).
OverlayAt CurrentOverlay(const Machine& m);

// Makes the overlay at index of module the current one: its very array the
// active assignments. False, and nothing changes, when it names no overlay.
// USER mode is the caller's affair.
bool UseOverlay(Machine& m, int module, int index);

// After the lists changed: the current overlay stays current where it now
// stands. When it left the lists, the overlay that takes its place becomes
// current: in the module that held it (user memory, also when it was
// replaced by a memory read), the one now at its index or the last one;
// the user's own overlay when that module went or has none left.
void SettleOverlay(Machine& m);

// Makes current the overlay that holds these assignments: the one at index
// of module first, then user memory's and the modules' in order. False, and
// nothing changes, when none does.
bool UseOverlayHolding(Machine& m, const QStringList& assignments, int module = 0, int index = 0);

// The start: the overlay the last run used becomes current. known: the
// preferences said where it stands, at index of module as this run plugged
// the modules in. Otherwise, or when that names none now, the overlay that
// holds the assignments the keys showed (shown): the one at index of module
// first, then user memory's and the modules' in order; the user's own
// overlay when none does.
void StartOverlay(Machine& m, int module, int index, bool known, const QStringList& shown);

// A key assignment was written into the current overlay: a plugged module
// that holds it has changes to save.
void MarkOverlayChanged(Machine& m);

}  // namespace General
