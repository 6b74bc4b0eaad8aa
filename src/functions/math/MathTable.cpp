#include "functions/Builtins.h"

namespace Builtins {

void addMath(Table&) {}

}  // namespace Builtins
