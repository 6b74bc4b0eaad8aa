/*
 * Runs FcInit in a thread that the destructor waits for.
 */
#include "shell/FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

FontConfigWarmUp::FontConfigWarmUp() : reading_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp() {
    reading_.join();
}
