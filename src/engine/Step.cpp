#include "engine/Step.h"

#include "core/Machine.h"

// Placeholder until single step and back step are built.
namespace Calculator {

int SST(Machine&, bool) {
    return 4;
}

int BST(Machine&, bool) {
    return 4;
}

}  // namespace Calculator
