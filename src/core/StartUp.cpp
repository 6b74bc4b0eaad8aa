/*
 * Runs the start steps in a fixed order: PrefLoad follows the defaults, so that stored values win
 * over them.
 */
#include "core/StartUp.h"

#include "core/ColdStart.h"
#include "core/CurrentOverlay.h"
#include "core/KeyEquivalences.h"
#include "core/Machine.h"
#include "core/Preferences.h"
#include "core/WorkbenchSettings.h"

namespace General {

void StartUp(Machine& m, WorkbenchSettings& w) {
    Initialize(m);
    w.coldStart();
    DefaultKeyboard(m);
    PrefLoad(m, w);
    SettleOverlay(m);
}

}  // namespace General
