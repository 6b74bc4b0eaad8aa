/*
 * Checks with tables of cases how the scale steps up and down, and how a machine's state and the
 * kind of its window decide whether a menu item is enabled and ticked. A case prepares a
 * TestMachine, MenuRules::inputs gathers what the rules read from it and its settings, and
 * MenuRules::host answers for one item. No command is chosen here, so a failure points at the
 * rules and not at the menu bar.
 */
#include "shell/MenuRules.h"
#include "core/Flags.h"
#include "shell/ScaleSteps.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <functional>

// A step is five from the scale as it stands, not to the next multiple of five, and is held within
// 50 to 300: 298 goes down to 293, but up to 300 and not 303.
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
        // Left empty where the starting state will do; the loop tests for that, as calling an
        // empty std::function throws.
        std::function<void(Machine&)> set;
        int W;
        MenuId item;
        bool enabled;
        // Empty stands for an item that carries no mark; false is an item whose mark is off.
        std::optional<bool> checked;
    } cases[] = {
        {"smallest at 50", [](Machine& m) { m.sim.Scale = 50; }, 0, MenuId::MViewSmall, true, true},
        {"smallest at 55", [](Machine& m) { m.sim.Scale = 55; }, 0, MenuId::MViewSmall, true,
         false},
        {"normal at 55", [](Machine& m) { m.sim.Scale = 55; }, 0, MenuId::MViewNormal, true, false},
        {"full at 55", [](Machine& m) { m.sim.Scale = 55; }, 0, MenuId::MViewFull, true, false},
        {"normal at 75", [](Machine& m) { m.sim.Scale = 75; }, 0, MenuId::MViewNormal, true, true},
        {"full at 100", [](Machine& m) { m.sim.Scale = 100; }, 0, MenuId::MViewFull, true, true},
        {"increase has no mark", [](Machine& m) { m.sim.Scale = 300; }, 0, MenuId::MViewIncrease,
         true, std::nullopt},
        {"decrease has no mark", [](Machine& m) { m.sim.Scale = 50; }, 0, MenuId::MViewDecrease,
         true, std::nullopt},
        {"paper tape shown", [](Machine& m) { m.setFlag(Flags::Printer, true); }, 0,
         MenuId::MViewPrinter, true, true},
        {"paper tape hidden", [](Machine& m) { m.setFlag(Flags::Printer, false); }, 0,
         MenuId::MViewPrinter, true, false},
        {"key help on", [](Machine& m) { m.sim.bButHelp = true; }, 0, MenuId::MViewShowKey, true,
         true},
        {"vertical", [](Machine& m) { m.sim.bLayOut = false; }, 0, MenuId::MViewLayOut, true,
         false},
        {"horizontal", [](Machine& m) { m.sim.bLayOut = true; }, 0, MenuId::MViewLayOut, true,
         true},
        {"normal window: normal", {}, 0, MenuId::MViewDefault, false, true},
        {"normal window: floating", {}, 0, MenuId::MViewFloating, true, false},
        {"floating window: normal", {}, 1, MenuId::MViewDefault, true, false},
        {"floating window: floating", {}, 1, MenuId::MViewFloating, false, true},
        {"floating window: frameless", {}, 1, MenuId::MViewFrame, true, false},
        {"frameless window: frameless", {}, 2, MenuId::MViewFrame, false, true},
        {"quit", {}, 1, MenuId::MFileQuit, true, std::nullopt},
    };
    for (const auto& c : cases) {
        TestMachine t;
        if (c.set) c.set(*t);
        const auto state = MenuRules::host(
            MenuRules::inputs(*t, t.settings, HostWindow::Kind(c.W), false), c.item);
        // The state is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(state.has_value()) << c.name;
        EXPECT_EQ(state->enabled, c.enabled) << c.name;
        EXPECT_EQ(state->checked, c.checked) << c.name;
    }
    // An item without a host rule gives an empty result, not a disabled state.
    TestMachine t;
    EXPECT_FALSE(MenuRules::host(MenuRules::inputs(*t, t.settings, HostWindow::Kind::Main, false),
                                 MenuId::MFontSize)
                     .has_value());
}
