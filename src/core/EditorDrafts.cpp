/*
 * Asks the drafts object installed on the machine; without one, the state comes back unchanged and
 * the drafts are empty.
 */
#include "core/EditorDrafts.h"

#include "core/Machine.h"

namespace General {

VarsCalculator CommittedState(const Machine& m, VarsCalculator c) {
    if (const EditorDrafts* drafts = m.drafts()) drafts->committed(c);
    return c;
}

EditorDrafts::Drafts Drafts(const Machine& m) {
    const EditorDrafts* drafts = m.drafts();
    return drafts ? drafts->drafts() : EditorDrafts::Drafts{};
}

}  // namespace General
