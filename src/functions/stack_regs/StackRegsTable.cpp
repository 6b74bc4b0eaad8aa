#include "functions/Builtins.h"

namespace Builtins {

void addStackRegs(Table&) {}

}  // namespace Builtins
