#pragma once

#include "core/ModuleClass.h"

class Machine;
struct VarsCalculator;

// What the program editor holds that no commit has put into program memory
// yet. The editor writes a name or a description into the record at once,
// so the record the user memory holds may carry a draft that the user has
// not answered; the files that keep the memory between runs (the continuous
// memory, a memory kept at an end) hold the user memory as it was last
// committed instead, and the drafts beside it, for the next start to keep as
// files of their own. A module's drafts go with the module, marked, as the
// module's other changes do.
//
// The editor installs its own on the machine while it is open
// (Machine::setDrafts); without one nothing is a draft.
class EditorDrafts {
  public:
    // Copies of the program and the overlay as the editor shows them (its
    // working rows included), each while it has edits not committed; null
    // when it has none.
    struct Drafts {
        ProgramPtr program;
        OverlayPtr overlay;
        bool isEmpty() const { return !program && !overlay; }
    };

    virtual ~EditorDrafts() = default;
    // c's user memory as the last commit left it: the items whose edits are
    // drafts as a Discard would put them back, in copies, so that neither c's
    // records nor the machine's change.
    virtual void committed(VarsCalculator& c) const = 0;
    virtual Drafts drafts() const = 0;
};

namespace General {

// c as the machine's drafts leave it committed (EditorDrafts::committed).
VarsCalculator CommittedState(const Machine& m, VarsCalculator c);
// The machine's drafts; none without an editor.
EditorDrafts::Drafts Drafts(const Machine& m);

}  // namespace General
