#pragma once

#include "basic/BasicArray.h"
#include "basic/BasicType.h"
#include "basic/BasicValue.h"

#include <QString>

// A named storage place: a variable the script declares, or a property of the
// context it runs in. A scalar keeps its value; an array variable refers to an
// array (never null), whose element type is the variable's type.
struct BasicVariable {
    QString name;
    BasicType type = BasicType::Variant;
    bool isArray = false;
    BasicValue value;
    BasicArrayPtr array;
};
