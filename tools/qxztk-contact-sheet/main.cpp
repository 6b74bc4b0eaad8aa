// qxztk-contact-sheet FOLDER
//
// Writes the face's pictures and a few rendered faces as PNG files into FOLDER
// so that the art can be looked at: the six picture resources, enlarged
// views of the atlases, every display glyph, the key faces in each keyboard
// state, and whole faces at 100 % vertical and 75 % horizontal.

#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "face/FaceArt.h"
#include "face/FaceRenderer.h"
#include "face/FaceResources.h"
#include "face/model/FaceLayout.h"
#include "face/model/KeyFaces.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

namespace {

// The name comes without its extension. A failure is reported on stderr and returned rather than
// ending the run, so main can go on to the next picture.
bool save(const QDir& dir, const QString& name, const QImage& img) {
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    if (!img.save(path)) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "  " << img.width() << " x " << img.height() << "\n";
    return true;
}

// The fast transformation does not smooth: each pixel becomes a block of k x k equal pixels, which
// keeps the edges of the art countable.
QImage enlarged(const QImage& img, int k) {
    return img.scaled(img.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The 128 glyphs in rows of 16, as the display draws them, four times enlarged.
QImage glyphSheet(FaceRenderer& r) {
    // The loop below indexes these without a check, so glyphs() must give at least 128 pictures.
    const std::vector<QImage> g = r.glyphs(100);
    // Glyph 65, for example, falls in column 1 of row 4 and is drawn at x 34, y 162.
    const int cell = 30, rowH = 40;
    QImage img(16 * cell + 8, 8 * rowH, QImage::Format_ARGB32_Premultiplied);
    img.fill(FaceArt::Palette::kLcd);
    QPainter p(&img);
    for (int k = 0; k < 128; ++k)
        p.drawImage(4 + (k % 16) * cell, (k / 16) * rowH + 2, g[size_t(k)]);
    // Painting ends before the picture is read for scaling.
    p.end();
    return enlarged(img, 3);
}

// Sample display lines at 100 %.
QImage displaySheet(FaceRenderer& r) {
    const QStringList lines = {QStringLiteral(" 0.0000"),
                               QStringLiteral("1,234.5"),
                               QStringLiteral("-1.234567890-99"),
                               QStringLiteral("HELLO WORLD"),
                               QStringLiteral("01 LBL \"ABC\""),
                               QStringLiteral("∑+ ≠ µ ∆ ^ ` a.b:c;d'e"),
                               QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                               QStringLiteral("abcdefghijklmnopqrstuvwxyz"),
                               QStringLiteral("0123456789 +-*/=<>?@[]$%&()")};
    // One set of glyphs, made at the same scale as DrawDisplay is given, serves all the lines.
    const std::vector<QImage> g = r.glyphs(100);
    // Each line whole (a display shows its right end when it is wider).
    QImage img(760, 50 * lines.size() + 10, QImage::Format_ARGB32_Premultiplied);
    // Nine lines make a picture 460 pixels high, the last line starting at y 410. The height
    // follows the list, but the width of 760 does not.
    img.fill(QColor(40, 40, 40));
    QPainter p(&img);
    for (int i = 0; i < lines.size(); ++i)
        p.drawImage(10, 10 + 50 * i, r.DrawDisplay(lines[i], g, QSize(360, 40), 100).line);
    p.end();
    return enlarged(img, 2);
}

// Keys 0..33 and 38 in one keyboard state, released above pressed, with strips.
QImage keySheet(FaceRenderer& r, const KeyFaces::KeyboardState& s) {
    // Four rows of nine give 36 slots, which the 35 keys fill exactly because key 33 takes two.
    // Another key needs another row here, or it is drawn outside the picture.
    const int cols = 9;
    QImage img(cols * 70 + 10, 4 * 150 + 10, QImage::Format_ARGB32_Premultiplied);
    img.fill(FaceArt::Palette::kBody);
    QPainter p(&img);
    // Counts slots, not keys: it runs apart from i once indexes are skipped or a wide key is
    // drawn.
    int n = 0;
    for (int i = 0; i <= KeyTable::kShift; ++i) {
        if (i >= KeyTable::kAssignable && i != KeyTable::kShift) continue;
        const QSize size = i == 33 ? QSize(120, 45) : QSize(60, 45);
        // Slot 10 is column 1 of row 1, so x is 80 and y is 160. Within a slot the strip starts at
        // y, the released key at y + 20 and the pressed one at y + 75, which ends at y + 120 and
        // leaves 30 pixels before the next row.
        const int x = 10 + (n % cols) * 70, y = 10 + (n / cols) * 150;
        // The shift key is drawn without a strip, since its index lies past the assignable ones.
        if (i < KeyTable::kAssignable) {
            const auto strip = r.GetFPicture(s, i, s.shift, QSize(size.width(), 20));
            if (strip.visible && KeyFaces::stripsVisible(s)) p.drawImage(x, y, strip.picture);
        }
        p.drawImage(x, y + 20, r.GetKeyPicture(s, i, false, size, QSize(50, 40)));
        p.drawImage(x, y + 75, r.GetKeyPicture(s, i, true, size, QSize(50, 40)));
        // Key 33 is 120 pixels wide and would be painted over by its neighbour if it advanced by
        // one slot of 70.
        n += i == 33 ? 2 : 1;
    }
    p.end();
    return enlarged(img, 2);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Has to come before the application object, which chooses its platform as it is made. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object has taken Qt's own options out of argc, so that only
    // the program name and the folder are counted.
    if (argc != 2) {
        QTextStream(stderr) << "usage: qxztk-contact-sheet FOLDER\n";
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // Makes the folder itself with any missing parents, and succeeds when it is already there.
    if (!dir.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "cannot make " << dir.path() << "\n";
        return 1;
    }

    FaceResources res;
    FaceRenderer r(res);
    // The &= below always evaluates save(), so one failed picture does not stop the others; it
    // only turns the exit code into 1.
    bool ok = true;
    ok &= save(dir, QStringLiteral("Char"), res.Char());
    ok &= save(dir, QStringLiteral("FLabels"), res.FLabels());
    ok &= save(dir, QStringLiteral("Graph"), res.Graph());
    ok &= save(dir, QStringLiteral("KBottom"), res.KBottom());
    ok &= save(dir, QStringLiteral("KTop"), res.KTop());
    ok &= save(dir, QStringLiteral("Splash"), res.Splash());
    ok &= save(dir, QStringLiteral("Graph-x3"), enlarged(res.Graph(), 3));
    ok &= save(dir, QStringLiteral("glyphs"), glyphSheet(r));
    ok &= save(dir, QStringLiteral("display-lines"), displaySheet(r));

    Machine m;
    General::Initialize(m);
    // A copy of the fresh machine's state, changed by hand from here on. Each mode is switched off
    // again before the next sheet, so that a sheet shows one mode alone.
    KeyFaces::KeyboardState s = KeyFaces::KeyboardState::of(m);
    ok &= save(dir, QStringLiteral("keys-normal"), keySheet(r, s));
    s.shift = true;
    ok &= save(dir, QStringLiteral("keys-shift"), keySheet(r, s));
    s.shift = false;
    s.alpha = true;
    ok &= save(dir, QStringLiteral("keys-alpha"), keySheet(r, s));
    s.alpha = false;
    s.user = true;
    // One entry for each key 0..33, so index 33 is the last valid one. The two filled entries hold
    // four texts parted by null characters, the last two of key 33 being empty; the other keys
    // stay unassigned.
    s.asn = std::make_shared<QStringList>(QStringList(34));
    (*s.asn)[0] = QStringLiteral("ABC") + QChar(0) + QStringLiteral("ABC") + QChar(0) +
                  QStringLiteral("LONGNAME") + QChar(0) + QStringLiteral("LONGNAME");
    (*s.asn)[33] = QStringLiteral("SIN") + QChar(0) + QStringLiteral("SIN") + QChar(0) + QString() +
                   QChar(0) + QString();
    ok &= save(dir, QStringLiteral("keys-user"), keySheet(r, s));
    s.user = false;
    for (int state = 1; state <= 7; ++state) {
        s.keyState = state;
        ok &= save(dir, QStringLiteral("keys-prompt%1").arg(state), keySheet(r, s));
    }

    // Whole faces are drawn from the machine, not from s, so scale, layout and flags are set on m
    // before each call.
    m.sim.Scale = 100;
    m.sim.bLayOut = false;
    ok &=
        save(dir, QStringLiteral("face-100-vertical"), r.renderFace(m, QStringLiteral(" 0.0000")));
    m.sim.Scale = 75;
    m.sim.bLayOut = true;
    ok &=
        save(dir, QStringLiteral("face-75-horizontal"), r.renderFace(m, QStringLiteral(" 0.0000")));
    // A busy face: printer panel, modes lit, a held key.
    m.sim.Scale = 100;
    m.sim.bLayOut = false;
    for (int f : {Flags::Printer, Flags::User, Flags::Shift, Flags::Rad, Flags::Alpha, 1, 3})
        m.setFlag(f, true);
    ok &= save(dir, QStringLiteral("face-100-busy"),
               r.renderFace(m, QStringLiteral("HELLO, WORLD_"), 22));
    // Clears all flags, or the panel and modes of the busy face would carry over into the two
    // faces below. The vertical layout set above stays.
    m.calc.Flag = {};
    m.sim.Scale = 150;
    ok &= save(dir, QStringLiteral("face-150-vertical"),
               r.renderFace(m, QStringLiteral("-12,345.6789"), 33));
    m.sim.Scale = 50;
    ok &= save(dir, QStringLiteral("face-50-vertical"), r.renderFace(m, QStringLiteral(" 0.0000")));
    return ok ? 0 : 1;
}
