#include "shell/MenuRules.h"
#include "core/Flags.h"
#include "shell/ScaleSteps.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ScaleSteps, FiveAtATimeWithinTheFacesRange) {
    const struct {
        int scale, increased, decreased;
    } cases[] = {
        {50, 55, 50},    {55, 60, 50},    {100, 105, 95},
        {150, 155, 145}, {298, 300, 293}, {300, 300, 295},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScaleSteps::Increased(c.scale), c.increased) << c.scale;
        EXPECT_EQ(ScaleSteps::Decreased(c.scale), c.decreased) << c.scale;
    }
}

TEST(MenuRules, EnablingAndCheckMarksFollowTheState) {
    const struct {
        const char* name;
        std::function<void(Machine&)> set;
        int W;
        const char16_t* item;
        bool enabled;
        std::optional<bool> checked;
    } cases[] = {
        {"smallest at 50", [](Machine& m) { m.sim.Scale = 50; }, 0, u"MViewSmall", true, true},
        {"smallest at 55", [](Machine& m) { m.sim.Scale = 55; }, 0, u"MViewSmall", true, false},
        {"normal at 55", [](Machine& m) { m.sim.Scale = 55; }, 0, u"MViewNormal", true, false},
        {"full at 55", [](Machine& m) { m.sim.Scale = 55; }, 0, u"MViewFull", true, false},
        {"normal at 75", [](Machine& m) { m.sim.Scale = 75; }, 0, u"MViewNormal", true, true},
        {"full at 100", [](Machine& m) { m.sim.Scale = 100; }, 0, u"MViewFull", true, true},
        {"increase has no mark", [](Machine& m) { m.sim.Scale = 300; }, 0, u"MViewIncrease", true,
         std::nullopt},
        {"decrease has no mark", [](Machine& m) { m.sim.Scale = 50; }, 0, u"MViewDecrease", true,
         std::nullopt},
        {"paper tape shown", [](Machine& m) { m.setFlag(Flags::Printer, true); }, 0,
         u"MViewPrinter", true, true},
        {"paper tape hidden", [](Machine& m) { m.setFlag(Flags::Printer, false); }, 0,
         u"MViewPrinter", true, false},
        {"key help on", [](Machine& m) { m.sim.bButHelp = true; }, 0, u"MViewShowKey", true, true},
        {"vertical", [](Machine& m) { m.sim.bLayOut = false; }, 0, u"MViewLayOut", true, false},
        {"horizontal", [](Machine& m) { m.sim.bLayOut = true; }, 0, u"MViewLayOut", true, true},
        {"normal window: normal", {}, 0, u"MViewDefault", false, true},
        {"normal window: floating", {}, 0, u"MViewFloating", true, false},
        {"floating window: normal", {}, 1, u"MViewDefault", true, false},
        {"floating window: floating", {}, 1, u"MViewFloating", false, true},
        {"floating window: frameless", {}, 1, u"MViewFrame", true, false},
        {"frameless window: frameless", {}, 2, u"MViewFrame", false, true},
        {"quit", {}, 1, u"MFileQuit", true, std::nullopt},
    };
    for (const auto& c : cases) {
        TestMachine t;
        if (c.set) c.set(*t);
        const auto state =
            MenuRules::host(MenuRules::inputs(*t, HostWindow::Kind(c.W), false), c.item);
        ASSERT_TRUE(state.has_value()) << c.name;
        EXPECT_EQ(state->enabled, c.enabled) << c.name;
        EXPECT_EQ(state->checked, c.checked) << c.name;
    }
    TestMachine t;
    EXPECT_FALSE(
        MenuRules::host(MenuRules::inputs(*t, HostWindow::Kind::Main, false), u"MViewNothing")
            .has_value());
}
