#include "functions/Builtins.h"

namespace Builtins {

void addPrinter(Table&) {}

}  // namespace Builtins
