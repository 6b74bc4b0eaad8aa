// A number line is shown with the calculator's radix of the moment (flag 28),
// whichever mark it was keyed or typed with: in PRGM mode, while single step
// or back step holds it, and in the listing printed on the tape. The line itself stays as
// it was stored.
#include "core/Cell.h"
#include "engine/Display.h"
#include "engine/RunSupport.h"
#include "support/KeyPress.h"
#include "support/KeyScript.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

constexpr int kSst = 35;
constexpr int kRtn = 43;           // shifted EEX
constexpr int kSf = 52, kCf = 53;  // shifted 7 and 8
// Letters on the ALPHA keyboard.
constexpr int kL = 33, kI = 24, kS = 53, kT = 54;

TEST(ShownNumberLine, PrgmModeSingleStepAndTheListingShowTheRadixOfTheMoment) {
    using namespace Key;
    const struct {
        const char* name;
        QString stored;
        bool point;  // flag 28 set by the keys: SF 28, else CF 28
        QString shown;
    } cases[] = {
        {"comma line after SF 28", "3,5", true, "3.5"},
        {"point line after CF 28", "3.5", false, "3,5"},
        {"signed with an exponent after SF 28", "-,25E-3", true, "-0.25E-3"},
        {"a leading point after CF 28", ".5", false, "0,5"},
        {"point line under the point", "2.5", true, "2.5"},
        {"no mark", "25", false, "25"},
        // Grouped, as a file may hold it: no one mark to show otherwise.
        {"two marks", "1,234.5", false, "1,234.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        traceOn(*t);
        addCurrentProgram(*t, {"LBL\"N\"", c.stored, "END"}, 1);
        press(*t, {Shift, c.point ? kSf : kCf, D2, D8});
        ASSERT_EQ(t->flag(Flags::DecimalPoint), c.point);

        press(*t, {Prgm});
        EXPECT_EQ(Calculator::DisplayText(*t), "02 " + c.shown);
        press(*t, {Prgm});

        // BST from the line after it shows it while held.
        setPointer(*t, 0, 0, 2);
        press(*t, {Shift});
        keyDown(*t, kSst);
        EXPECT_EQ(Calculator::DisplayText(*t), "01 " + c.shown);
        keyUp(*t, kSst);

        // LIST 002 from the label.
        setPointer(*t, 0, 0, 0);
        t->tape.clear();
        press(*t, {Xeq, Alpha, kL, kI, kS, kT, Alpha, D0, D0, D2});
        EXPECT_TRUE(tapeLines(*t).contains("01 " + c.shown + "|"))
            << tapeLines(*t).join('\n').toStdString();

        EXPECT_EQ(t->calc.userMemory().Prg[0]->Listing[1], c.stored);
    }
}

// Number entry writes the locale's mark; the line being keyed shows the radix
// as the line keyed does.
TEST(ShownNumberLine, ALineBeingKeyedInPrgmModeShowsTheRadixAsTheLineKeyedDoes) {
    using namespace Key;
    CLocaleGuard locale;
    TestMachine t;
    press(*t, {Shift, kCf, D2, D8, Prgm, D7, Dot});
    EXPECT_EQ(Calculator::DisplayText(*t), "01 7,");
    press(*t, {D2, Chs});
    EXPECT_EQ(Calculator::DisplayText(*t), "01 -7,2");
    press(*t, {Shift, kRtn, Shift, kSst});
    EXPECT_EQ(Calculator::DisplayText(*t), "01 -7,2");
}

}  // namespace
