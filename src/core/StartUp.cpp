#include "core/StartUp.h"

#include "core/ColdStart.h"
#include "core/Preferences.h"
#include "engine/KeyEquivalences.h"

namespace General {

void StartUp(Machine& m) {
    Initialize(m);
    DefaultKeyboard(m);
    PrefLoad(m);
}

}  // namespace General
