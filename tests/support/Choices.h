#pragma once

#include "printer/model/ExportChoices.h"

#include <functional>

// Print and export choices for the report's and the export's tables: every
// box unticked, or that with a few changes.
inline ExportChoices none() {
    ExportChoices c;
    c.main = c.alpha = false;
    c.stack = {};
    return c;
}

inline ExportChoices with(const std::function<void(ExportChoices&)>& change) {
    ExportChoices c = none();
    change(c);
    return c;
}
