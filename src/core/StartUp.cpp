#include "core/StartUp.h"

#include "core/ColdStart.h"
#include "core/KeyEquivalences.h"
#include "core/Preferences.h"

namespace General {

void StartUp(Machine& m) {
    Initialize(m);
    DefaultKeyboard(m);
    PrefLoad(m);
}

}  // namespace General
