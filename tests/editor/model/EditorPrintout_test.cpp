#include "editor/model/EditorPrintout.h"

#include "editor/model/EditorPages.h"

#include "support/GridMeasure.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace EditorPrintout;

const GridMeasure kMeasure;
const Area kPage{0, 0, 400, 300};

std::vector<const Item*> texts(const std::vector<Item>& plan) {
    std::vector<const Item*> out;
    for (const Item& i : plan)
        if (i.kind == Item::Kind::Text) out.push_back(&i);
    return out;
}

QStringList textsOf(const std::vector<Item>& plan) {
    QStringList out;
    for (const Item* i : texts(plan))
        out << i->text;
    return out;
}

TEST(EditorPrintout, SomethingToPrint) {
    EXPECT_FALSE(hasSomething(ProgramSheet{}));
    EXPECT_TRUE(hasSomething(ProgramSheet{"", "notes", "", {}}));
    EXPECT_TRUE(hasSomething(ProgramSheet{"", "", "", {{"001", "", ""}}}));
    // The hints that empty fields show are no texts.
    const ProgramSheet hints{
        "", EditorPages::kDescriptionPlaceholder, EditorPages::kInstructionsPlaceholder, {}};
    EXPECT_FALSE(hasSomething(hints));
    OverlaySheet overlay{"", std::vector<KeySheet>(34)};
    overlay.keys[20].shiftFunction = "COS";
    EXPECT_FALSE(hasSomething(overlay));  // no name
    overlay.name = "Trig";
    EXPECT_TRUE(hasSomething(overlay));
    overlay.keys[20].shiftFunction.clear();
    overlay.keys[20].label = "only a label";
    EXPECT_FALSE(hasSomething(overlay));
    EXPECT_FALSE(hasSomething(ModuleSheet{"Tools", "", {}, {}}));
    EXPECT_TRUE(hasSomething(ModuleSheet{"Tools", "notes", {}, {}}));
    EXPECT_FALSE(hasSomething(ModuleSheet{"", "notes", {"A"}, {}}));
}

// A script's lines end with CR in the code cell; the printout breaks them
// there, as it does a comment's.
TEST(EditorPrintout, AScriptKeepsItsLineBreaks) {
    const auto plan = program(
        {"S", "", "", {{"001", "ROM RB:A = 1\rB = 2\r\nC = 3", "one\rtwo"}, {"002", "RTN", ""}}},
        kPage, kMeasure);
    const auto t = texts(plan);
    const auto at = [&](const QString& text) {
        for (const Item* i : t)
            if (i->text == text) return i;
        ADD_FAILURE() << text.toStdString();
        return t.front();
    };
    const Item* code = at("ROM RB:A = 1\nB = 2\nC = 3");
    at("one\ntwo");
    EXPECT_EQ(code->at.height(), 30);  // three lines high
    EXPECT_EQ(at("RTN")->at.top(), code->at.top() + 30 + 8);
}

TEST(EditorPrintout, AProgramWithOnlyANameAndItsSpacing) {
    const auto plan = program({"AREA", "", "", {}}, kPage, kMeasure);
    EXPECT_EQ(textsOf(plan), QStringList({"Program Name =\"AREA\"", "Program Description :", "None",
                                          "Program Instructions :", "None"}));
    const auto t = texts(plan);
    EXPECT_TRUE(t[0]->style.bold && !t[0]->style.underline);
    EXPECT_TRUE(t[1]->style.bold && t[1]->style.underline);
    EXPECT_FALSE(t[2]->style.bold);
    double y = 16;
    for (const Item* i : t) {
        EXPECT_EQ(i->at.top(), y) << i->text.toStdString();
        EXPECT_EQ(i->at.left(), 0);
        EXPECT_EQ(i->at.width(), 400);  // wrapped to the page's width
        y += 10 + 8;
    }
    // So does a program whose fields show their hints.
    EXPECT_EQ(textsOf(program({"AREA",
                               EditorPages::kDescriptionPlaceholder,
                               EditorPages::kInstructionsPlaceholder,
                               {}},
                              kPage, kMeasure)),
              textsOf(plan));
    // An empty name prints None between the quotes.
    EXPECT_EQ(textsOf(program({"", "notes", "", {}}, kPage, kMeasure)).first(),
              "Program Name =\"None\"");
}

TEST(EditorPrintout, CodeRowsInTwoHalves) {
    const QString comment(70, 'c');  // 420 units: three lines in the right half
    const auto plan = program(
        {"P", "d", "i", {{"001", "LBL\"P\"", ""}, {"002", "STO 01", comment}}}, kPage, kMeasure);
    const auto t = texts(plan);
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[5]->text, "Program Code :");
    // Number at the left, code after its width and 20, comment at the middle.
    const Item& number = *t[9];
    const Item& code = *t[10];
    const Item& note = *t[11];
    EXPECT_EQ(number.at.left(), 0);
    EXPECT_EQ(number.at.width(), 0);  // not wrapped
    EXPECT_EQ(code.at.left(), 18 + 20);
    EXPECT_EQ(code.at.width(), 200 - 38 - 10);
    EXPECT_EQ(note.at.left(), 200);
    EXPECT_EQ(note.at.width(), 200);
    EXPECT_EQ(t[6]->at.top(), 16 + 6 * 18);
    // The next row would start below the taller comment: 30 + 8.
    EXPECT_EQ(number.at.top(), t[6]->at.top() + 18);
    EXPECT_EQ(number.at.height(), 30);
}

TEST(EditorPrintout, NothingIsDrawnPastThePagesBottom) {
    ProgramSheet sheet{"LONG", "d", "i", {}};
    for (int i = 0; i < 40; ++i)
        sheet.rows.push_back({QString::number(i), "X", QString(i % 7 * 20, 'c')});
    const Area area{20, 30, 400, 300};
    const auto plan = program(sheet, area, kMeasure);
    EXPECT_GT(pageCount(plan), 2);
    int page = 0;
    for (const Item& i : plan) {
        EXPECT_LE(i.at.top() + i.at.height(), area.T + area.H) << i.text.toStdString();
        if (i.page != page) {
            // A new page starts at its top, with the item that did not fit.
            EXPECT_EQ(i.page, page + 1);
            EXPECT_EQ(i.at.top(), area.T + 16);
            page = i.page;
        }
    }
}

TEST(EditorPrintout, OverlayKeysWithTheirFunctionsAndLabels) {
    OverlaySheet sheet{"Trig", std::vector<KeySheet>(34)};
    sheet.keys[0] = {"SIN", "", "", ""};             // no label: the function
    sheet.keys[5] = {"", "", "ASIN", "arc"};         // shifted only
    sheet.keys[33] = {"XEQ \"A\"", "A", "COS", ""};  // both, the wide key
    const auto plan = overlay(sheet, {0, 0, 1000, 2000}, kMeasure);
    const auto t = texts(plan);
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0]->text, "Overlay: \"Trig\"");
    EXPECT_TRUE(t[0]->style.bold && t[0]->style.underline);
    EXPECT_EQ(t[1]->text, "Key XEQ  = SIN");
    EXPECT_EQ(t[2]->text, "Key Label = SIN");
    EXPECT_EQ(t[3]->text, "Shift XEQ  = ASIN");
    EXPECT_EQ(t[4]->text, "Shift Label = arc");
    EXPECT_EQ(t[5]->text, "Key XEQ  = XEQ \"A\"\nShift XEQ  = COS");
    EXPECT_EQ(t[6]->text, "Key Label = A\nShift Label = COS");
    EXPECT_EQ(t[1]->at.left(), 100);  // the picture's 60 and 40
    EXPECT_EQ(t[5]->at.left(), 160);  // the wide key's 120 and 40
    for (int i : {2, 4, 6})
        EXPECT_EQ(t[size_t(i)]->at.left(), 500);

    int lines = 0;
    std::vector<const Item*> keys;
    for (const Item& i : plan) {
        lines += i.kind == Item::Kind::Line;
        if (i.kind == Item::Kind::Key) keys.push_back(&i);
    }
    EXPECT_EQ(lines, 34);  // one rule per key
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[2]->key, 33);
    EXPECT_EQ(keys[2]->at.size(), QSizeF(120, 45));
    EXPECT_EQ(keys[0]->at.size(), QSizeF(60, 45));
    // The picture 8 under the rule, the texts ending level with its foot,
    // the next key 45 + 16 further down.
    const double top = 16 + 10 + 8;
    EXPECT_EQ(keys[0]->at.top(), top + 8);
    EXPECT_EQ(t[1]->at.top(), top + 8 + 45 - 10);
    EXPECT_EQ(keys[1]->at.top(), top + 61 + 8);
    EXPECT_EQ(t[5]->at.top(), keys[2]->at.top() + 45 - 20);
}

TEST(EditorPrintout, AModuleListsItsItemsOrNone) {
    EXPECT_EQ(textsOf(module({"Tools", "All of them", {}, {}}, kPage, kMeasure)),
              QStringList({"Application Module Name =\"Tools\"", "Description :", "All of them",
                           "Included Programs :", "None", "Included Overlays :", "None"}));
    const auto plan = module({"Tools", "", {"AREA", "PAY"}, {"Trig"}}, kPage, kMeasure);
    EXPECT_EQ(textsOf(plan),
              QStringList({"Application Module Name =\"Tools\"", "Description :", "None",
                           "Included Programs :", "AREA", "PAY", "Included Overlays :", "Trig"}));
    const auto t = texts(plan);
    EXPECT_FALSE(t[3]->style.underline);
    EXPECT_TRUE(t[1]->style.underline);
    EXPECT_EQ(t[4]->at.width(), 0);  // the names are not wrapped
}

}  // namespace
