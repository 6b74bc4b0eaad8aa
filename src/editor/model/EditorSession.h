#pragma once

#include "core/ModuleClass.h"

class Machine;

// What the editor window edits, without the window: the program of the
// Programs page (P), the overlay of the Overlays page (O) and the application
// module of the Application Modules page (Mo), each the stored record itself
// when a stored item is edited and a fresh record otherwise, with the module
// that holds (or will receive) the program and the overlay.
//
// The session finds its items in program memory by identity, never through
// the calculator's program pointer, which other commands move while the
// editor is open: an item is stored while its record stands in its module's
// list (a module: at index 1 or above, so user memory is never the module
// page's). The pointer is written as users know it (the opening moves it to
// the edited items), but never read back.
//
// The editor's actions (commit, prompts, new, delete, load, save) belong
// here as well; the window only wires its widgets to them.
class EditorSession {
  public:
    explicit EditorSession(Machine& m);

    Machine& machine() { return m_; }

    // Chooses the items from the program pointer, as the window does when it
    // opens: the program and overlay at the pointer (in user memory or in the
    // current module) or new ones named after the count of the module's
    // items, the current application module or a new one. The pointer then
    // names them, -1 for a new item and currMod -1 while no application
    // module is edited. Unsaved marks are left as they are.
    void open();

    const ProgramPtr& P() const { return P_; }
    const OverlayPtr& O() const { return O_; }
    const ModulePtr& Mo() const { return Mo_; }
    int PrgModId() const { return PrgModId_; }
    int OvlModId() const { return OvlModId_; }

    // The page whose item a page change asks about: 0 Programs, 1 Overlays,
    // 2 Application Modules.
    int CurrPage = 0;

    // Where the items are stored: P's index among the programs of module
    // PrgModId, O's among the overlays of module OvlModId, Mo's index in the
    // module list (1 or above); -1 while not stored.
    int prgIndex() const;
    int ovlIndex() const;
    int modIndex() const;

  private:
    Machine& m_;
    ProgramPtr P_;
    OverlayPtr O_;
    ModulePtr Mo_;
    int PrgModId_ = 0;
    int OvlModId_ = 0;
    // Where the items were found last: a record may stand twice in one list.
    mutable int prgHint_ = -1;
    mutable int ovlHint_ = -1;
    mutable int modHint_ = -1;
};
