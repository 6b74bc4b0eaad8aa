#include "functions/Builtins.h"

namespace Builtins {

void addControl(Table&) {}

}  // namespace Builtins
