#include "shell/MenuRules.h"

#include "core/Flags.h"
#include "core/Machine.h"

namespace MenuRules {

namespace {

using Test = bool (*)(const Machine& m, int W);

struct Rule {
    const char16_t* name;
    Test enabled;  // null: always enabled
    Test checked;  // null: no check mark
};

// One row per item the host windows name.
const Rule kRules[] = {
    {u"MFileQuit", nullptr, nullptr},
    {u"MViewSmall", [](const Machine& m, int) { return m.sim.Scale > 49; },
     [](const Machine& m, int) { return m.sim.Scale == 50; }},
    {u"MViewNormal", nullptr, [](const Machine& m, int) { return m.sim.Scale == 75; }},
    {u"MViewFull", nullptr, [](const Machine& m, int) { return m.sim.Scale == 100; }},
    {u"MViewIncrease", nullptr, nullptr},
    {u"MViewDecrease", nullptr, nullptr},
    {u"MViewShowKey", nullptr, [](const Machine& m, int) { return m.sim.bButHelp; }},
    {u"MViewLayOut", nullptr, [](const Machine& m, int) { return m.sim.bLayOut; }},
    {u"MViewDefault", [](const Machine&, int W) { return W != 0; },
     [](const Machine&, int W) { return W == 0; }},
    {u"MViewFloating", [](const Machine&, int W) { return W != 1; },
     [](const Machine&, int W) { return W == 1; }},
    {u"MViewFrame", [](const Machine&, int W) { return W != 2; },
     [](const Machine&, int W) { return W == 2; }},
    {u"MViewPrinter", nullptr, [](const Machine& m, int) { return m.flag(Flags::Printer); }},
};

}  // namespace

std::optional<ItemState> host(const Machine& m, int W, QStringView name) {
    for (const Rule& r : kRules) {
        if (name != QStringView(r.name)) continue;
        ItemState s;
        s.enabled = !r.enabled || r.enabled(m, W);
        if (r.checked) s.checked = r.checked(m, W);
        return s;
    }
    return std::nullopt;
}

}  // namespace MenuRules
