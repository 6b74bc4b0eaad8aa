#pragma once

#include "basic/BasicAst.h"
#include "basic/BasicVariable.h"

#include <vector>

// A compiled script: its checked statement tree and the variables it declares
// (one slot per declaration; a run gives each slot its type's default first).
struct BasicUnit {
    BasicBlock body;
    std::vector<BasicVariable> locals;
};
