/*
 * Turns what the print and export window chose into bounded, inclusive ranges of registers and
 * flags.
 */
#include "printer/model/ExportChoices.h"

#include "core/Flags.h"
#include "core/Machine.h"
#include "core/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

ExportChoices ExportChoices::initial(const Machine& m) {
    ExportChoices c;
    c.registerTo = int(m.calc.MREG.size()) - 1;
    return c;
}

int ExportChoices::fieldValue(QStringView text) {
    // Clamped while still a double, because converting an out-of-range double to int is undefined:
    // 2.9 gives 2, 1e12 gives 2147483647.
    const double x = std::trunc(NumberText::read(text));
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return int(std::clamp(x, lo, hi));
}

std::pair<int, int> ExportChoices::registerRange(const Machine& m) const {
    const int last = int(m.calc.MREG.size()) - 1;
    if (allRegisters) return {0, last};
    // With 100 registers, 5 to 400 becomes {5, 99}; with none, last is -1 and the range is empty.
    return {std::max(0, registerFrom), std::min(registerTo, last)};
}

std::pair<int, int> ExportChoices::flagRange() const {
    if (allFlags) return {0, Flags::kLastUser};
    return {std::max(0, flagFrom), std::min(flagTo, Flags::kLastUser)};
}
