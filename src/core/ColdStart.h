#pragma once

class Machine;

namespace General {

// The cold start ("memory lost"): the calculator's factory state. Plugged
// application modules, flag 55, the active USER assignments and the key
// equivalences survive it: the assignments stay the current overlay's, the
// new user memory's own unless a plugged module's overlay is in use. Draws
// nothing; callers redraw.
void Initialize(Machine& m);

}  // namespace General
