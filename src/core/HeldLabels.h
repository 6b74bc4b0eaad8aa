#pragma once

#include "core/ModuleClass.h"

#include <QString>

struct VarsCalculator;

namespace General {

// A program loaded from its file joins memory whatever labels it holds: a
// file loaded twice is there twice. Where a global label of the loaded
// program is held already by another program in memory (the first in memory
// order), the user is told which: the loaded program's name, then each such
// label with the program and the module that hold it, the first ten and how
// many more. "" when none is.
QString HeldLabels(const VarsCalculator& c, const ProgramClass& loaded);

}  // namespace General
