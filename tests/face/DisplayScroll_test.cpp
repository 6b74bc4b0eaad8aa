#include "core/Cell.h"
#include "core/Machine.h"
#include "core/WorkbenchSettings.h"
#include "engine/Display.h"
#include "face/CalculatorFace.h"
#include "face/FaceCanvas.h"
#include "face/FaceRenderer.h"
#include "face/FaceResources.h"
#include "support/KeyScript.h"
#include "support/QtPrint.h"

#include <QPixmap>

#include <gtest/gtest.h>

// The engine measures the display line from the face's geometry and decides
// what scrolls; the face only draws what it is told. A face attached or not,
// the same keys give the same state, and the face shows the window the engine
// places.

namespace {

// The face's own measure of the line it rendered.
int faceOverhang(const CalculatorFace& face) {
    return face.pDisplay().width() - face.cDsp()->width();
}

TEST(DisplayScroll, TheEngineMeasuresTheLineTheFaceDraws) {
    struct Case {
        const char* name;
        int scale;
        const char* text;
    };
    const Case cases[] = {
        {"twelve_fill_the_display", 100, "ABCDEFGHIJKL"},
        {"thirteen_overhang", 100, "ABCDEFGHIJKLM"},
        {"punctuation_sits_in_gaps", 100, "1,234,567,890.12345"},
        {"two_points_leave_a_position", 75, "A..B.C:D;E'F,G HIJKL"},
        {"small", 50, "ABCDEFGHIJKLMNOPQ"},
        {"odd_scale", 133, "-MATHEMATICS PAC"},
        {"largest", 300, "ABCDEFGHIJKLMN"},
        {"longer_than_25", 75, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    };
    FaceResources resources;
    Machine m;
    WorkbenchSettings settings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.sim.Scale = c.scale;
        CalculatorFace face(m, settings, resources);
        face.DrawLayOut();
        m.calc.DispReg = Cell::text(QString::fromUtf8(c.text));
        Calculator::Display(m);
        EXPECT_EQ(Calculator::DisplayOverhang(m), faceOverhang(face));
    }
}

// The golden script of the scroll, run with a face on the driver's machine:
// the same output as without one, and at every "view" the face shows the
// display-wide window that the engine places.
TEST(DisplayScroll, TheGoldenScriptGivesTheSameStateWithAFace) {
    CLocaleGuard locale;
    FaceResources resources;
    KeyDriver driver;
    WorkbenchSettings settings;
    CalculatorFace face(driver.machine(), settings, resources);
    face.DrawLayOut();
    const FaceRenderer renderer(resources);
    int views = 0;
    driver.addCommand(QStringLiteral("view"), [&](KeyDriver& d, const QString&, QTextStream& out) {
        const int offset = Calculator::DisplayOffset(d.machine());
        out << "view=" << offset << '\n';
        const QImage window =
            QPixmap::fromImage(renderer.displayWindow(face.pDisplay(), offset, face.cDsp()->size()))
                .toImage();
        EXPECT_EQ(face.cDsp()->picture().toImage(), window) << "view " << views;
        EXPECT_EQ(Calculator::DisplayOverhang(d.machine()), faceOverhang(face)) << "view " << views;
        ++views;
    });
    const QString data = QStringLiteral(QXZTK_TEST_DATA "/drive/");
    const QString output = runScript(driver, readScriptFile(data + "scroll.drive"));
    EXPECT_EQ(output, readScriptFile(data + "scroll.expected"));
    EXPECT_GT(views, 10);
}

}  // namespace
