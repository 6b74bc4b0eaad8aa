#include "core/Flags.h"
#include "face/model/FaceAtlas.h"
#include "functions/control/PrinterFunctions.h"
#include "printer/cTape.h"
#include "shell/StartedApp.h"
#include "support/KeyPress.h"

namespace {

using PaperTapeTest = StartedApp;

// NORM and MAN set and clear trace mode; the tape's trace button shows it.
TEST_F(PaperTapeTest, NormAndManRelightTheTraceButton) {
    m().setFlag(Flags::Printer, true);
    app->hosts().refit();
    cTape* tape = face()->cPaperTape();
    ASSERT_TRUE(tape->isVisibleTo(face()));
    const auto lit = [&] {
        return tape->buTape(0)->picture() == resources.KTop().copy(FaceAtlas::tapeButton(0, true));
    };
    // The button follows at the change notice, once the event is done.
    BuildFns::PNORM(m(), true);
    EXPECT_TRUE(m().flag(Flags::PrinterEnable));
    f.clock->advance(0);
    EXPECT_TRUE(lit());
    BuildFns::PMAN(m(), true);
    EXPECT_FALSE(m().flag(Flags::PrinterEnable));
    f.clock->advance(0);
    EXPECT_FALSE(lit());
}

// A View command while the calculator is off lays the face out without the
// panel; switched on, the calculator has its panel back, as Show Paper Tape
// (still checked) says.
TEST_F(PaperTapeTest, APanelLeftOutWhileOffComesBackAtPowerOn) {
    m().setFlag(Flags::Printer, true);
    m().sim.bOnMode = false;  // POWER switches off, and the application stays
    app->hosts().refit();
    press(m(), {Key::On});
    f.clock->advance(0);
    ASSERT_TRUE(m().sim.bOFF);
    choose(MenuId::MViewDecrease);
    EXPECT_FALSE(face()->layout().panel);

    press(m(), {Key::On});
    f.clock->advance(0);
    ASSERT_FALSE(m().sim.bOFF);
    EXPECT_TRUE(face()->layout().panel);
    EXPECT_TRUE(face()->cPaperTape()->isVisibleTo(face()));
    EXPECT_EQ(face()->width(), face()->layout().FW + face()->layout().P);
    EXPECT_GE(host()->width(), face()->width());
}

}  // namespace
