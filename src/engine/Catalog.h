#pragma once

class Machine;

// Catalog listing and message scrolling. A listing shows one entry of
// VarsSimulator::CurrCatalog every tick of TCatalog (200 ms, 400 ms while a key
// is held) with flag 30 set; VarsSimulator::CatCounter is the index of the next
// entry. A message wider than the display moves by 4 pixels every 100 ms tick
// of TScroll with flag 50 set; the face draws it from VarsSimulator::ScrollView.
namespace Calculator {

// CAT: lists catalog 1, 2 or 3 (the built-in protocol). The preview opens the
// one-digit prompt; the execution reads CAT n or CAT IND rr from Sequence.
int CAT(Machine& m, bool execute);
// The catalog timer's action: shows the next entry of a running listing.
void TCatalog_Action(Machine& m);
// The scroll timer's action: moves an over-wide message across the display.
void TScroll_Action(Machine& m);

// R/S during a listing: a running listing pauses on the entry shown, a paused
// one goes on. Returns true when the listing now runs.
bool CatalogRunStop(Machine& m);
// SST (direction > 0) or BST (direction < 0) of a paused listing: one tick
// shows the next entry, or the one before the entry on the display (the first
// entry again when it is shown), and the listing is paused again.
void CatalogStep(Machine& m, int direction);

// Starts the scroll of the message just rendered: the line is shown from its
// left end, and 200 ms later it begins to move.
void StartScroll(Machine& m);
// Ends a scroll at once, pending or moving: the display shows its line's
// right end, as it shows any line wider than itself.
void StopScroll(Machine& m);
// A scroll is pending or moving.
bool ScrollUnderWay(const Machine& m);

}  // namespace Calculator
