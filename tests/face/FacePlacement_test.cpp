/*
 * Opens a face in a host window at a chosen scale and layout, grabs that window as an image, and
 * checks where the keys and the display stand. Each key is checked twice: its widget geometry
 * against a table of design rectangles, then sample pixels of the grab against the key's own
 * picture. The vertical test uses the table as it is at 100 %, and the horizontal one scales it by
 * 0.75.
 */
#include "core/KeyTable.h"
#include "engine/Display.h"
#include "face/CalculatorFace.h"
#include "face/FaceCanvas.h"
#include "face/FaceResources.h"
#include "face/Teclas.h"
#include "face/model/FaceAtlas.h"
#include "support/TestMachine.h"
#include "windows/host/HostManager.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// The face as its window shows it, grabbed off screen at a scale and layout.
struct Grabbed {
    FaceResources resources;
    TestMachine t;
    // Declared after resources and t because its initialiser uses both; members are built in
    // declaration order and destroyed in reverse.
    HostManager hosts{*t, t.settings, resources, [] { return false; }};
    QImage shot;

    // Scale and layout must be set before open(), since the grab follows at once and shows the
    // face as it was opened.
    Grabbed(int scale, bool horizontal) {
        t->sim.Scale = scale;
        t->sim.bLayOut = horizontal;
        hosts.open();
        shot = hosts.WApp()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    CalculatorFace& face() { return *hosts.Calc(); }
    // The reference colour comes from the art, not from the grab, so a misplaced display cannot
    // supply its own expected value.
    QRgb lcd() { return resources.Graph().pixel(FaceAtlas::lcd().center()) | 0xff000000u; }
};

QRgb at(const QImage& picture, QPoint p) {
    return picture.pixel(p) | 0xff000000u;
}

// Where keys stand in the design at 100 %: the top row, one key of each row,
// SHIFT and ENTER.
struct Place {
    const char* name;
    int index;
    QRect vertical;
    // No size here: the horizontal test takes it from the vertical rectangle.
    QPoint horizontal;  // top-left in the horizontal layout
};

const Place kPlaces[] = {
    {"ON", 34, {20, 115, 75, 25}, {20, 115}},       {"USER", 35, {95, 115, 75, 25}, {95, 115}},
    {"PRGM", 36, {240, 115, 75, 25}, {240, 115}},   {"ALPHA", 37, {315, 115, 75, 25}, {315, 115}},
    {"SigmaPlus", 0, {40, 195, 50, 40}, {40, 195}}, {"XY", 5, {40, 260, 50, 40}, {40, 260}},
    {"XEQ", 10, {110, 325, 50, 40}, {110, 325}},    {"SHIFT", 38, {40, 325, 50, 40}, {40, 325}},
    {"ENTER", 33, {40, 390, 120, 40}, {450, 55}},   {"CHS", 14, {180, 390, 50, 40}, {590, 55}},
    {"Minus", 17, {40, 455, 60, 45}, {450, 120}},   {"Plus", 21, {40, 525, 60, 45}, {450, 190}},
    {"Times", 25, {40, 595, 60, 45}, {450, 260}},   {"RS", 32, {310, 665, 60, 45}, {720, 330}},
};

// The key's own picture shows at its place, corner to corner.
void expectKeyAt(const Grabbed& g, const CalculatorFace& face, const Place& p, QRect where) {
    const QImage picture =
        face.Bu(p.index)->ImageUP().toImage().convertToFormat(QImage::Format_RGB32);
    // A failed ASSERT leaves only this helper; the caller goes on to the next key.
    ASSERT_EQ(picture.size(), where.size()) << p.name;
    // Two pixels in from opposite corners, and the centre: (2, 2), (47, 37) and (25, 20) for a 50
    // × 40 key.
    for (QPoint inner : {QPoint(2, 2), QPoint(where.width() - 3, where.height() - 3),
                         QPoint(where.width() / 2, where.height() / 2)})
        EXPECT_EQ(at(g.shot, where.topLeft() + inner), at(picture, inner)) << p.name;
}

}  // namespace

TEST(FacePlacement, VerticalAtFullSize) {
    Grabbed g(100, false);
    CalculatorFace& face = g.face();
    ASSERT_EQ(g.shot.size(), QSize(410, 750));
    EXPECT_TRUE(Calculator::DisplayText(*g.t).startsWith(QStringLiteral(" 0.0000")));
    for (const Place& p : kPlaces) {
        EXPECT_EQ(face.Bu(p.index)->geometry(), p.vertical) << p.name;
        expectKeyAt(g, face, p, p.vertical);
    }
    // The display: its line from the left end, the LCD beyond it, the bezel
    // (15, 15, 380 × 80) around it.
    const QRect display(25, 33, 360, 40);
    EXPECT_EQ(face.cDsp()->geometry(), display);
    const QImage line = face.cDsp()->picture().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(line.height(), 40);
    for (int x = 0; x < line.width(); x += 7)
        EXPECT_EQ(at(g.shot, display.topLeft() + QPoint(x, 20)), at(line, QPoint(x, 20))) << x;
    EXPECT_EQ(at(g.shot, QPoint(display.right() - 2, display.top() + 2)), g.lcd());
    // These three points lie left of, above and below the bezel, which spans 15 to 394 across and
    // 15 to 94 down.
    EXPECT_NE(at(g.shot, QPoint(10, display.center().y())), g.lcd());
    EXPECT_NE(at(g.shot, QPoint(display.center().x(), 10)), g.lcd());
    EXPECT_NE(at(g.shot, QPoint(display.center().x(), 100)), g.lcd());
    // Glyphs are lit in the positions of " 0.0000" only: the first is blank.
    EXPECT_EQ(at(g.shot, display.topLeft() + QPoint(8 + 11, 17)), g.lcd());
}

TEST(FacePlacement, HorizontalAtThreeQuarters) {
    Grabbed g(75, true);
    CalculatorFace& face = g.face();
    ASSERT_EQ(g.shot.size(), QSize(615, 311));
    // Truncates each value separately: USER at (95, 115), 75 × 25, becomes (71, 86), 56 × 18.
    const auto s = [](int n) { return int(n * 0.75); };
    for (const Place& p : kPlaces) {
        const QRect where(s(p.horizontal.x()), s(p.horizontal.y()), s(p.vertical.width()),
                          s(p.vertical.height()));
        EXPECT_EQ(face.Bu(p.index)->geometry(), where) << p.name;
        expectKeyAt(g, face, p, where);
    }
    // The display keeps its vertical-layout place, scaled: 25 gives 18 and 33 gives 24.
    EXPECT_EQ(face.cDsp()->geometry(), QRect(18, 24, 270, 30));
}
