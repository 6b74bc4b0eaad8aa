#include "printer/model/StateReport.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "printer/model/ExportChoices.h"
#include "support/Choices.h"
#include "support/GridMeasure.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Printout::Item;

const GridMeasure kMeasure;
// Tall enough for long lists to stay on one page: 120 registers at 18 a line take 2160.
const Printout::Area kPage{0, 0, 600, 5000};

QStringList textsOf(const std::vector<Item>& plan) {
    QStringList out;
    for (const Item& i : plan)
        out << i.text;
    return out;
}

// Gives the first item with exactly this text, or null. The pointer leads into the plan, so the
// caller must keep the plan in a variable for as long as it uses the item.
const Item* find(const std::vector<Item>& plan, const QString& text) {
    for (const Item& i : plan)
        if (i.text == text) return &i;
    return nullptr;
}

struct StateReportTest : ::testing::Test {
    TestMachine t;

    // A USERASN entry holds four fields parted by NUL: the key's function and its text, then the
    // same two for the shifted key. Entry 0 fills both halves and prints as keys 11 and -11; entry
    // 1 has an empty first half, so only key -12 is printed.
    void SetUp() override {
        Machine& m = *t;
        m.calc.AlphaReg = QStringLiteral("A") + QChar(29) + "B";
        // The order is Last X, X, Y, Z, T, the reverse of the printed one: index 0 is the 4 of
        // "Last X = 4.0000" and index 4 the zero of "T = 0.0000".
        m.calc.Stack = {Cell::number(4), Cell::number(2),
                        Cell::text(QStringLiteral("X") + QChar(12)), Cell::number(3), Cell::zero()};
        m.calc.MREG = QStringList(120, Cell::zero());
        m.calc.MREG[7] = Cell::text(QStringLiteral("T") + QChar(29));
        auto one = std::make_shared<ProgramClass>();
        one->Name = QStringLiteral("ONE");
        // A NUL parts a program line's code from its comment, which are printed as separate items.
        one->Listing = {QStringLiteral("LBL\"ONE\""),
                        QStringLiteral("PI") + QChar(0) + "the circle"};
        auto two = std::make_shared<ProgramClass>();
        two->Name = QStringLiteral("TWO");
        two->Listing = {QStringLiteral("LBL 01")};
        m.calc.userMemory().Prg = {one, two};
        (*m.sim.USERASN)[0] = QStringLiteral("SIN") + QChar(0) + "S" + QChar(0) + "ASIN" + QChar(0);
        (*m.sim.USERASN)[1] = QString(QChar(0)) + QChar(0) + "COS" + QChar(0) + "C";
    }

    // Reads the machine as it is at the call, so a test must change flags, listings or tape before
    // it asks for the plan.
    std::vector<Item> plan(const ExportChoices& c, const Printout::Area& area = kPage) {
        return StateReport::plan(*t, c, area, kMeasure);
    }
};

TEST_F(StateReportTest, SomethingIsSelectedOnlyThroughTheMainSwitch) {
    EXPECT_FALSE(StateReport::hasSomething(none()));
    EXPECT_FALSE(StateReport::hasSomething(with([](ExportChoices& c) {
        // Alpha and stack choices count for nothing while main is off, whereas paper below counts
        // on its own.
        c.alpha = true;
        c.stack.fill(true);
    })));
    EXPECT_TRUE(
        StateReport::hasSomething(with([](ExportChoices& c) { c.main = c.stack[0] = true; })));
    EXPECT_TRUE(StateReport::hasSomething(with([](ExportChoices& c) { c.paper = true; })));
    EXPECT_TRUE(StateReport::hasSomething(ExportChoices::initial(*t)));
}

// A number line is printed with the radix of the moment, as the calculator
// shows it, whichever mark it was stored with.
TEST_F(StateReportTest, ANumberLineIsPrintedWithTheRadixOfTheMoment) {
    t->calc.userMemory().Prg[1]->Listing << QStringLiteral("3,5") << QStringLiteral("-1.5E3");
    const ExportChoices programs = with([](ExportChoices& c) { c.programs = true; });
    // The stored lines carry one mark each, so under either flag setting one of the two has to be
    // converted.
    for (const bool point : {true, false}) {
        t->setFlag(Flags::DecimalPoint, point);
        const QStringList texts = textsOf(plan(programs));
        EXPECT_TRUE(texts.contains(point ? "3.5" : "3,5")) << texts.join('|').toStdString();
        EXPECT_TRUE(texts.contains(point ? "-1.5E3" : "-1,5E3")) << texts.join('|').toStdString();
    }
    // Only the printed text is converted; the listing keeps the marks it was stored with. The
    // first line, LBL 01, is skipped.
    EXPECT_EQ(t->calc.userMemory().Prg[1]->Listing.mid(1), (QStringList{"3,5", "-1.5E3"}));
}

TEST_F(StateReportTest, SectionsComeInOrderWithTheirLines) {
    const struct {
        const char* name;
        ExportChoices choices;
        QStringList texts;
    } cases[] = {
        {"defaults",
         ExportChoices::initial(*t),
         {"Alpha Register =\"A≠B\"", "Stack Registers :", "T = 0.0000", "Z = 3.0000", "Y = \"Xµ\"",
          "X = 2.0000", "Last X = 4.0000"}},
        {"last X only",
         with([](ExportChoices& c) { c.main = c.stack[0] = true; }),
         {"Last X = 4.0000"}},
        {"register range past the end", with([](ExportChoices& c) {
             // The end of the range is cut to the registers there are: 900 becomes 119, the last
             // of 120.
             c.registers = true, c.allRegisters = false, c.registerFrom = 6, c.registerTo = 900;
         }),
         [] {
             QStringList l{"Memory Registers :", "Reg(06) = 0.0000", "Reg(07) = \"T≠\""};
             // Numbers are padded to two digits, so 8 gives Reg(08), while 100 and above take
             // three.
             for (int n = 8; n < 120; ++n)
                 l << QStringLiteral("Reg(%1) = 0.0000").arg(n, 2, 10, QChar('0'));
             return l;
         }()},
        {"inverted register range",
         with([](ExportChoices& c) {
             // A range that ends before it starts prints no register, but the section keeps its
             // title.
             c.registers = true, c.allRegisters = false, c.registerFrom = 5, c.registerTo = 3;
         }),
         {"Memory Registers :"}},
        {"flags 27..40",
         with([](ExportChoices& c) {
             // Flags are printed up to 29 only, so this range gives three lines after the title.
             c.flags = true, c.allFlags = false, c.flagFrom = 27, c.flagTo = 40;
         }),
         {"Flag State :", "Flg(27) = NO", "Flg(28) = YES", "Flg(29) = YES"}},
        {"programs, each headed by its name and numbered anew",
         with([](ExportChoices& c) { c.programs = true; }),
         {"Program Memory :", "Program \"ONE\" :", "(0000) > ", "LBL\"ONE\"", "", "(0001) > ", "PI",
          "the circle", "Program \"TWO\" :", "(0000) > ", "LBL 01", ""}},
        {"USER keys",
         with([](ExportChoices& c) { c.user = true; }),
         {"Current USER Keyboard :", "key 11=> \"SIN\"; Text:\"S\"",
          "key -11 => \"ASIN\"; Text:\"\"", "key -12 => \"COS\"; Text:\"C\""}},
        {"empty tape",
         with([](ExportChoices& c) { c.paper = true; }),
         {"Paper Tape Content :", "Paper Tape is Empty"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textsOf(plan(c.choices)), c.texts) << c.name;

    // The flags' lines follow the registers', whatever else is chosen.
    const QStringList all = textsOf(plan(with([](ExportChoices& c) {
        c.main = c.alpha = c.stack[1] = c.registers = c.flags = c.programs = c.user = c.paper =
            true;
    })));
    // Starting at -1 makes a missing first title fail as well, since indexOf gives -1 for it and
    // that is not greater.
    qsizetype last = -1;
    for (const char* title :
         {"Alpha Register =\"A≠B\"", "Stack Registers :", "Memory Registers :", "Flag State :",
          "Program Memory :", "Current USER Keyboard :", "Paper Tape Content :"}) {
        const qsizetype at = all.indexOf(QString::fromUtf8(title));
        EXPECT_GT(at, last) << title;
        last = at;
    }
}

TEST_F(StateReportTest, TitlesXAndGlobalLabelsAreBold) {
    auto c = ExportChoices::initial(*t);
    c.programs = true;
    const auto p = plan(c);
    // A text that is not in the plan fails here and yields a plain style. Without that check, a
    // missing line would pass wherever (false, false) is expected.
    const auto styleOf = [&](const char* text) {
        const Item* i = find(p, QString::fromUtf8(text));
        EXPECT_TRUE(i) << text;
        return i ? std::pair(i->style.bold, i->style.underline) : std::pair(false, false);
    };
    EXPECT_EQ(styleOf("Stack Registers :"), std::pair(true, true));
    EXPECT_EQ(styleOf("Program Memory :"), std::pair(true, true));
    EXPECT_EQ(styleOf("Program \"TWO\" :"), std::pair(true, false));
    EXPECT_EQ(styleOf("X = 2.0000"), std::pair(true, false));
    EXPECT_EQ(styleOf("Y = \"Xµ\""), std::pair(false, false));
    // A label with a quoted name is bold, while the numeric LBL 01 is not.
    EXPECT_EQ(styleOf("LBL\"ONE\""), std::pair(true, false));
    EXPECT_EQ(styleOf("LBL 01"), std::pair(false, false));
    EXPECT_EQ(styleOf("Last X = 4.0000"), std::pair(false, false));
}

TEST_F(StateReportTest, ListingAndTapeColumnsStayApartInThePrintableArea) {
    t->tape.append(QStringLiteral("STO 01"), QStringLiteral("***"));
    // The left edge is not 0, so a position that leaves out the area's offset shows up. Half of
    // the width of 300 puts the second column at 36 + 150 = 186.
    const Printout::Area area{36, 20, 300, 5000};
    const auto p = plan(with([](ExportChoices& c) { c.programs = c.paper = true; }), area);
    const Item* number = find(p, QStringLiteral("(0001) > "));
    const Item* code = find(p, QStringLiteral("PI"));
    const Item* comment = find(p, QStringLiteral("the circle"));
    ASSERT_TRUE(number && code && comment);
    EXPECT_EQ(number->at.left(), 36);
    // The code may start no earlier than where the line number's text ends, or the two would
    // overlap.
    EXPECT_GE(code->at.left(), number->at.left() + kMeasure.width(number->text, {}));
    EXPECT_LE(code->at.right(), comment->at.left());
    EXPECT_EQ(comment->at.left(), 36 + 150);
    EXPECT_LE(comment->at.right(), 36 + 300);
    EXPECT_EQ(code->at.top(), comment->at.top());
    const Item* left = find(p, QStringLiteral("STO 01"));
    const Item* right = find(p, QStringLiteral("***"));
    ASSERT_TRUE(left && right);
    // A tape row splits the area into two equal cells on the same line, 36 to 186 and 186 to 336.
    EXPECT_EQ(left->at, QRectF(36, left->at.top(), 150, 10));
    EXPECT_EQ(right->at, QRectF(186, left->at.top(), 150, 10));
}

// A script line is printed as its script's lines, each wrapped within the
// code column, beside its comment.
TEST_F(StateReportTest, AScriptLineKeepsItsLinesWithinTheCodeColumn) {
    const QString statement = QStringLiteral("SR(1) = SR(1) * 2 + SR(2) * 3 + SR(3) * 4");
    // Carriage returns part the script's lines within one program line, and the NUL comes before
    // the comment. In the plan the script is a single item whose lines are parted by line feeds.
    t->calc.userMemory().Prg[1]->Listing = {QStringLiteral("ROM RB:x = 1\r") + statement +
                                            QStringLiteral("\rEnd") + QChar(0) + "sum"};
    const auto p = plan(with([](ExportChoices& c) { c.programs = true; }));
    const Item* comment = find(p, QStringLiteral("sum"));
    ASSERT_NE(comment, nullptr);
    const Item* code = nullptr;
    // The item's text is the whole script, so it is looked for by its beginning; find() needs the
    // full text.
    for (const Item& i : p)
        if (i.text.startsWith(QStringLiteral("ROM RB:"))) code = &i;
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->text.split('\n'), (QStringList{"ROM RB:x = 1", statement, "End"}));
    EXPECT_GT(code->at.width(), 0);
    EXPECT_LE(code->at.right(), comment->at.left());
    // The long statement takes more than one line of the column.
    EXPECT_GT(code->at.height(), 3 * 10);
    // The box has to be as high as the text wrapped at the box's own width, or what follows would
    // be placed too high or too low.
    EXPECT_EQ(code->at.height(), kMeasure.height(code->text, {}, code->at.width()));
}

// Lines flow 8 apart from 16 below the top; a line that would end below the
// page goes whole to the next one.
TEST_F(StateReportTest, ALineThatDoesNotFitStartsTheNextPage) {
    const Printout::Area area{0, 0, 600, 100};
    const auto p = plan(with([](ExportChoices& c) { c.flags = true; }), area);
    // The title and one line for each of the flags 0 to 29.
    ASSERT_EQ(p.size(), 31u);
    EXPECT_EQ(p[0].at.top(), 16);
    EXPECT_EQ(p[1].at.top(), 34);
    int page = 0;
    double previous = -1;
    for (const Item& i : p) {
        EXPECT_LE(i.at.bottom(), 100) << i.text.toStdString();
        // The top may fall back only when the page changes, and then the page number rises by
        // exactly one and the line starts at 16. Within a page each line must lie below the one
        // before.
        if (i.page != page) {
            EXPECT_EQ(i.page, page + 1);
            EXPECT_EQ(i.at.top(), 16) << i.text.toStdString();
            page = i.page;
        } else {
            EXPECT_GT(i.at.top(), previous);
        }
        previous = i.at.top();
    }
    // The fifth line ends at 98 and a sixth would start at 106. Six full pages therefore take 30
    // of the 31 lines, and the last one stands alone on the seventh.
    EXPECT_EQ(Printout::pageCount(p), 7);  // five lines to a page: 16, 34, 52, 70, 88
}

}  // namespace
