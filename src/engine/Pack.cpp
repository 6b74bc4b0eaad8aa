#include "engine/Pack.h"

#include "core/Machine.h"

// Placeholder until program packing is built.
namespace Calculator {

int PACK(Machine&, bool) {
    return 4;
}

}  // namespace Calculator
