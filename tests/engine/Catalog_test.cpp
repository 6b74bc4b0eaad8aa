/*
 * Checks the timed catalog listings and the scrolling of messages too wide for the display. The
 * tests press keys on a test machine and advance its clock by hand, so each tick happens at an
 * exact millisecond. A listing collects its entries when CAT executes, then shows one every 200 ms
 * until it runs out, is paused or is ended. A scroll has its own timer, and the last tests check
 * that a key or a running listing gets along with it.
 */
#include "engine/Catalog.h"
#include "core/Cell.h"
#include "core/ModuleClass.h"
#include "engine/Display.h"
#include "support/EngineFakes.h"
#include "support/KeyPress.h"
#include "support/Printer.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

// Shift and this key open the prompt of CAT, as the first test checks.
constexpr int kEnter = 41;

// The left texts of the printed rows, which is where the catalog lines stand.
QStringList tape(const Machine& m) {
    QStringList lines;
    for (const auto& row : m.tape.rows())
        lines << row.left;
    return lines;
}

// Trimmed, so that the tests do not depend on how the display pads its text.
QString shown(const Machine& m) {
    return Calculator::DisplayText(m).trimmed();
}

// CAT and its operand keys, the last one released so that CAT executes.
void cat(Machine& m, std::initializer_list<int> operand) {
    press(m, {Key::Shift, kEnter});
    press(m, operand);
}

TEST(Catalog, CatalogOneOfAnEmptyMemoryShowsTheFreeLinesThenEnds) {
    TestMachine t;
    Machine& m = *t;
    attachPrinter(m);
    press(m, {Key::Shift, kEnter});
    EXPECT_EQ(shown(m), "CAT _");
    // The prompt is open at this point; the digit that follows completes it and starts the
    // listing.
    EXPECT_EQ(m.sim.state, 2);
    press(m, {Key::D1});
    EXPECT_TRUE(m.flag(Flags::Catalog));
    EXPECT_FALSE(m.flag(Flags::Prompt));
    EXPECT_EQ(shown(m), "0.0000");
    EXPECT_EQ(tape(m), QStringList({"Catalog 1"}));

    // Printing the title is immediate, but the first entry waits a full tick: nothing changes at
    // 199 ms, and at 200 ms it appears.
    t.clock->advance(199);
    EXPECT_EQ(shown(m), "0.0000");
    t.clock->advance(1);
    EXPECT_EQ(shown(m), ".END.REG.999");
    // The tick after the last entry shows nothing new. It clears the flag, stops the timer,
    // empties the list and gives the display back to the number.
    t.clock->advance(200);
    EXPECT_FALSE(m.flag(Flags::Catalog));
    EXPECT_FALSE(m.sim.TCatalog->isActive());
    EXPECT_TRUE(m.sim.CurrCatalog.isEmpty());
    EXPECT_EQ(shown(m), "0.0000");
    EXPECT_EQ(tape(m), QStringList({"Catalog 1", ".END.REG.999"}));
}

TEST(Catalog, OperandsChooseACatalogOrFail) {
    struct Case {
        std::initializer_list<int> operand;
        QString reg5;
        int registers;
        QStringList tapeLines;
        QString display;
        bool listing;
    };
    // Catalogs 0 and 7 fall back to 3. Shift, 0 and 5 take the number from register 05: -2.7 loses
    // its sign and its fraction and gives 2, a text gives 3, and 12 is printed as asked but ends
    // in an error.
    const Case cases[] = {
        {{Key::D0}, {}, 256, {"Catalog 3"}, "0.0000", true},
        {{Key::D7}, {}, 256, {"Catalog 3"}, "0.0000", true},
        {{Key::Shift, Key::D0, Key::D5},
         Cell::number(12),
         256,
         {"Catalog 12"},
         "DATA ERROR",
         false},
        // The number held, every digit its own, not the nearest double's.
        {{Key::Shift, Key::D0, Key::D5},
         Cell::number(1e99),
         256,
         {"Catalog 1" + QString(99, '0')},
         "DATA ERROR",
         false},
        {{Key::Shift, Key::D0, Key::D5}, Cell::number(-2.7), 256, {"Catalog 2"}, "0.0000", true},
        {{Key::Shift, Key::D0, Key::D5}, Cell::text("12"), 256, {"Catalog 3"}, "0.0000", true},
        {{Key::Shift, Key::D0, Key::D5}, {}, 5, {}, "NONEXISTENT", false},
    };
    for (const Case& c : cases) {
        TestMachine t;
        Machine& m = *t;
        attachPrinter(m);
        // Five registers are numbers 0 to 4, so register 05 does not exist. That case leaves reg5
        // empty, which keeps the next line from writing past the end.
        m.calc.MREG.resize(c.registers);
        if (!c.reg5.isEmpty()) m.calc.MREG[5] = c.reg5;
        SCOPED_TRACE(c.tapeLines.join(',').toStdString() + " " + c.display.toStdString());
        cat(m, c.operand);
        EXPECT_EQ(tape(m).filter("Catalog"), c.tapeLines);
        EXPECT_EQ(shown(m), c.display);
        // The flag stays set where a listing has begun, the fallbacks to catalog 3 included, and
        // is clear after either error.
        EXPECT_EQ(m.flag(Flags::Catalog), c.listing);
        // The prompt is over either way.
        EXPECT_FALSE(m.flag(Flags::Prompt));
        EXPECT_TRUE(m.calc.Sequence.isEmpty());
    }
}

TEST(Catalog, CatalogTwoWithoutPrinterOrModulesEndsAtTheFirstTick) {
    TestMachine t;
    Machine& m = *t;
    cat(m, {Key::D2});
    EXPECT_TRUE(m.flag(Flags::Catalog));
    // With no module there is no entry to show, so the first tick is already the one that ends the
    // listing.
    t.clock->advance(200);
    EXPECT_FALSE(m.flag(Flags::Catalog));
    EXPECT_EQ(shown(m), "0.0000");
}

TEST(Catalog, PausedListingStepsForwardAndBack) {
    TestMachine t;
    Machine& m = *t;
    const QStringList& names = m.sim.BuildInCatalog;
    cat(m, {Key::D3});
    // Two ticks: the first shows entry 0, the second entry 1.
    t.clock->advance(400);
    EXPECT_EQ(shown(m), names[1]);

    // The result tells whether the listing runs afterwards: false here for the pause, true further
    // down when it goes on.
    EXPECT_FALSE(Calculator::CatalogRunStop(m));
    t.clock->advance(1000);
    EXPECT_EQ(shown(m), names[1]);

    Calculator::CatalogStep(m, +1);
    // Time for five ticks, yet the listing moves by one entry: a step shows its entry and stops
    // the timer again.
    t.clock->advance(1000);
    EXPECT_EQ(shown(m), names[2]);
    EXPECT_FALSE(m.sim.TCatalog->isActive());

    Calculator::CatalogStep(m, -1);
    t.clock->advance(200);
    EXPECT_EQ(shown(m), names[1]);
    Calculator::CatalogStep(m, -1);
    t.clock->advance(200);
    EXPECT_EQ(shown(m), names[0]);
    // Back step on the first entry shows it again.
    Calculator::CatalogStep(m, -1);
    t.clock->advance(200);
    EXPECT_EQ(shown(m), names[0]);

    // Running on continues from the entry shown, entry 0, so two ticks lead to entry 2.
    EXPECT_TRUE(Calculator::CatalogRunStop(m));
    t.clock->advance(400);
    EXPECT_EQ(shown(m), names[2]);
    EXPECT_TRUE(m.flag(Flags::Catalog));
}

TEST(Catalog, AHeldKeySlowsTheListingAndDoesNothingElse) {
    TestMachine t;
    Machine& m = *t;
    const QStringList& names = m.sim.BuildInCatalog;
    cat(m, {Key::D3});
    t.clock->advance(200);
    keyDown(m, Key::D5);
    // With the key down an entry stays for 400 ms instead of 200: entry 0 is still shown after
    // this advance and entry 1 comes with the next.
    t.clock->advance(200);
    EXPECT_EQ(shown(m), names[0]);
    t.clock->advance(200);
    EXPECT_EQ(shown(m), names[1]);
    keyUp(m, Key::D5);
    t.clock->advance(200);
    EXPECT_EQ(shown(m), names[2]);
    // The 5 must not have opened a number entry, as it would outside a listing.
    EXPECT_FALSE(m.sim.bNedit);
}

TEST(Catalog, LabelEntriesMoveThePointerAndAStaleEntryEndsTheListing) {
    TestMachine t;
    Machine& m = *t;
    addProgram(m, 0, {"LBL\"A\"", "1", "LBL\"B\"", "END"});
    addProgram(m, 0, {"LBL\"C\"", "END"});
    cat(m, {Key::D1});
    EXPECT_EQ(m.sim.CurrCatalog.size(), 6);
    t.clock->advance(200);
    EXPECT_EQ(shown(m), "LBL\"A\"");
    EXPECT_EQ(m.calc.currPrg, 0);
    EXPECT_EQ(m.calc.currLine, 0);

    // Ended from outside: the pointer still moves to the next entry's place.
    m.setFlag(Flags::Catalog, false);
    t.clock->advance(200);
    EXPECT_EQ(m.calc.currLine, 2);
    EXPECT_FALSE(m.sim.TCatalog->isActive());

    // The programs went away while the listing ran: it ends, the pointer stays.
    cat(m, {Key::D1});
    t.clock->advance(200);
    // Takes away the program of LBL"C" while the collected list still holds its entries, so the
    // listing meets a place that no longer exists.
    m.calc.userMemory().Prg.pop_back();
    m.calc.currPrg = 0;
    m.calc.currLine = 1;
    t.clock->advance(200);  // LBL"B"
    t.clock->advance(200);  // END
    t.clock->advance(200);  // LBL"C" in the program that is gone
    EXPECT_FALSE(m.flag(Flags::Catalog));
    EXPECT_TRUE(m.sim.CurrCatalog.isEmpty());
    EXPECT_EQ(m.calc.currPrg, 0);
    EXPECT_EQ(m.calc.currLine, 2);
    EXPECT_EQ(shown(m), "0.0000");
}

// A face that records where the engine moves the scrolling window.
class ScrollView : public RecordingView {
  public:
    explicit ScrollView(const Machine& m) : machine(m) {}
    // Keeps every position reported, repeated ones too, so the tests see the calls as well as the
    // movement.
    void scrollMoved() override { views.push_back(machine.sim.ScrollView); }

    const Machine& machine;
    std::vector<int> views;
};

// The engine measures the line itself, with or without a face: at 100 %
// twelve characters fill the display's 360 pixels, and a point after them
// reaches 8 pixels past its edge.
TEST(Scroll, AWideMessageMovesFourPixelsATickAndEndsOnItsRightEnd) {
    TestMachine t;
    Machine& m = *t;
    ScrollView view(m);
    t->setView(&view);
    m.sim.Scale = 100;
    m.calc.DispReg = Cell::text("ABCDEFGHIJKL");
    Calculator::Display(m);
    EXPECT_EQ(Calculator::DisplayOverhang(m), 0);
    EXPECT_FALSE(m.sim.TScroll->isActive());  // exactly as wide: no scroll

    m.calc.DispReg = Cell::text("ABCDEFGHIJKL.");
    Calculator::Display(m);
    EXPECT_EQ(Calculator::DisplayOverhang(m), 8);
    EXPECT_EQ(view.views, std::vector<int>({0}));  // from its left end
    // The message stands still for 200 ms so that its beginning can be read; only then does the
    // scrolling flag go up.
    t.clock->advance(199);
    EXPECT_FALSE(m.flag(Flags::Scrolling));
    t.clock->advance(1);
    EXPECT_TRUE(m.flag(Flags::Scrolling));
    t.clock->advance(300);
    // 8 pixels at 4 a tick take two moves, 4 and 8, and the last position equals the overhang, so
    // the window never runs past the text.
    EXPECT_EQ(view.views, std::vector<int>({0, 0, 4, 8}));
    // Remembered because the end of the scroll must redraw the display exactly once.
    const int displays = view.displays;
    t.clock->advance(100);
    EXPECT_FALSE(m.flag(Flags::Scrolling));
    EXPECT_FALSE(m.sim.TScroll->isActive());
    EXPECT_EQ(m.sim.ScrollView, 8);
    EXPECT_EQ(Calculator::DisplayOffset(m), 8);
    EXPECT_EQ(view.displays, displays + 1);

    // Shown again unchanged, it does not scroll again.
    Calculator::Display(m);
    EXPECT_EQ(view.views.size(), 4u);
}

TEST(Scroll, OnlyANewWideMessageOutsideEntryScrolls) {
    TestMachine t;
    Machine& m = *t;
    m.calc.DispReg = Cell::text("FITS");
    Calculator::Display(m);
    // ALPHA entry of a long text: its right end stays in view.
    m.setFlag(Flags::Alpha, true);
    m.calc.AlphaReg = QStringLiteral("ABCDEFGHIJKLMN");
    m.sim.bAedit = true;
    m.calc.DispReg.clear();
    Calculator::Display(m);
    // Without an overhang the next comparison would hold as 0 equal to 0 and prove nothing.
    ASSERT_GT(Calculator::DisplayOverhang(m), 0);
    EXPECT_EQ(Calculator::DisplayOffset(m), Calculator::DisplayOverhang(m));
    EXPECT_FALSE(m.sim.TScroll->isActive());
    // The entry closed, the same display register is no new message.
    m.sim.bAedit = false;
    Calculator::Display(m);
    EXPECT_FALSE(m.sim.TScroll->isActive());
}

TEST(Scroll, AKeyStopsTheScrollAndActs) {
    TestMachine t;
    Machine& m = *t;
    m.calc.DispReg = Cell::text("A MESSAGE MUCH TOO WIDE");
    Calculator::Display(m);
    // More than 12 pixels need over three moves of 4, so the scroll is certainly still under way
    // when the key comes at 400 ms.
    ASSERT_GT(Calculator::DisplayOverhang(m), 12);
    t.clock->advance(400);
    EXPECT_EQ(Calculator::DisplayOffset(m), 4);
    keyDown(m, Key::D5);
    keyUp(m, Key::D5);
    EXPECT_TRUE(m.sim.bNedit);
    // The scroll counts as over at once, while its timer is expected to be off after a further 100
    // ms.
    EXPECT_FALSE(Calculator::ScrollUnderWay(m));
    t.clock->advance(100);
    EXPECT_FALSE(m.sim.TScroll->isActive());
    EXPECT_EQ(Calculator::DisplayText(m).trimmed(), "5_");
}

TEST(Scroll, AWideCatalogEntryDoesNotUpsetTheListing) {
    TestMachine t;
    Machine& m = *t;
    for (const char* name : {"MATHEMATICS PAC", "STATISTICS PAC", "SURVEYING PAC", "FINANCE PAC",
                             "GAMES AND PUZZLES", "CIRCUIT ANALYSIS"}) {
        auto module = std::make_shared<ModuleClass>();
        module->Name = QLatin1String(name);
        m.calc.CModules.push_back(std::move(module));
    }
    cat(m, {Key::D2});
    t.clock->advance(200);
    EXPECT_EQ(shown(m), "-MATHEMATICS PAC");
    EXPECT_GT(Calculator::DisplayOverhang(m), 0);
    // The entry is too wide and waits for its scroll to start, but the next entry comes after 200
    // ms, just as long as that wait.
    EXPECT_TRUE(m.sim.ScrollPending);
    // Each entry starts to scroll, and the listing keeps its pace.
    t.clock->advance(800);
    EXPECT_EQ(shown(m), "-GAMES AND PUZZLES");
    // One tick before and four in these 800 ms show five of the six modules, so no tick was lost
    // to the scrolling.
    EXPECT_EQ(m.sim.CatCounter, 5);
}

}  // namespace
