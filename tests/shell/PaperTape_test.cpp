#include "core/Flags.h"
#include "face/model/FaceAtlas.h"
#include "functions/control/PrinterFunctions.h"
#include "printer/cTape.h"
#include "shell/StartedApp.h"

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

}  // namespace
