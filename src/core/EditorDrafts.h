#pragma once

#include "core/ModuleClass.h"

class Machine;
struct VarsCalculator;

// What the program editor holds that no commit has put into program memory
// yet. The editor writes a name or a description into the record at once,
// so the record a module holds (the user memory or a plugged one) may carry
// a draft that the user has not answered; the files that keep the memory
// between runs (the continuous memory, a memory kept at an end) hold the
// modules as they were last committed instead, and the drafts beside them,
// for the next start to keep as files of their own. The module page's own
// edits of a plugged module (its name, its description, the programs and
// overlays it holds) go with the module, marked, as the module's other
// changes do; a module the editor made and never stored is a draft whole.
//
// The editor installs its own on the machine while it is open
// (Machine::setDrafts); without one nothing is a draft.
class EditorDrafts {
  public:
    // Copies of the program and the overlay as the editor shows them (its
    // working rows included), each while it has edits not committed, and
    // the module the editor made while it has edits and is not stored; null
    // when there is none.
    struct Drafts {
        ProgramPtr program;
        OverlayPtr overlay;
        ModulePtr module;
        bool isEmpty() const { return !program && !overlay && !module; }
    };

    virtual ~EditorDrafts() = default;
    // c's modules as the last commit left them: the items whose edits are
    // drafts as a Discard would put them back (a plugged module's mark
    // too), in copies, so that neither c's records nor the machine's change.
    virtual void committed(VarsCalculator& c) const = 0;
    virtual Drafts drafts() const = 0;
};

namespace General {

// c as the machine's drafts leave it committed (EditorDrafts::committed).
VarsCalculator CommittedState(const Machine& m, VarsCalculator c);
// The machine's drafts; none without an editor.
EditorDrafts::Drafts Drafts(const Machine& m);

}  // namespace General
