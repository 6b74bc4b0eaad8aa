#pragma once

class Machine;

namespace General {

// The cold start ("memory lost"): the calculator's factory state. Plugged
// application modules, flag 55, the active USER assignments and the key
// equivalences survive it. Draws nothing; callers redraw.
void Initialize(Machine& m);

}  // namespace General
