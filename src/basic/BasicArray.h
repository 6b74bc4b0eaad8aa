#pragma once

#include "basic/BasicType.h"
#include "basic/BasicValue.h"

#include <memory>
#include <vector>

// The elements of a one-dimensional array, indexed from 0. Arrays are shared by
// reference: assigning a whole array makes both names one array, so a change
// made through either name shows through the other.
struct BasicArray {
    BasicType elementType = BasicType::Variant;
    std::vector<BasicValue> items;
};

using BasicArrayPtr = std::shared_ptr<BasicArray>;
