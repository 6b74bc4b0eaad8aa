/*
 * Paints three sheets of key and button text at an integer scale r. Each sheet function fills its
 * image with the background colour, walks the keys, and passes a box from FaceAtlas, a text from
 * KeyLegends or KeyTable and a font to drawLegend, which does the layout. Painting is in device
 * pixels here, so boxes and font sizes must both be multiplied by r. Graph also calls font and
 * drawLegend, so a change to either alters that sheet too.
 */
#include "core/KeyTable.h"
#include "face/FaceArt.h"
#include "face/model/FaceAtlas.h"
#include "face/model/KeyLegends.h"

#include <QFontMetricsF>
#include <QPainter>

#include <array>

// The key legends (KTop), the ALPHA letters (KBottom), the gold shifted-
// function labels (FLabels) and the paper tape's buttons (at the foot of KTop).
namespace FaceArt {

namespace {

constexpr int kKeys = 34;  // keys 0..32 and ENTER

QString family() {
    return QString::fromLatin1(kFallbackFamily);
}

// A legend set large: the digits and the arithmetic keys.
bool bigLegend(int key) {
    // Both ends count: keys 16 and 31 are set at 15 units in KTop, keys 15 and 32 at 11.5.
    return key >= 16 && key <= 31;
}

// The character an ALPHA text enters, as it is printed on the keyboard.
QString characterOf(int code) {
    // Codes not listed stand for themselves, so 65 gives "A". Code 94 must not reach drawLegend as
    // "^", which would be taken as the mark for raised text and vanish.
    switch (code) {
        case 13:
            return QStringLiteral("∆");
        case 29:
            return QStringLiteral("≠");
        case 32:
            return QStringLiteral("SPACE");
        case 45:
            return QStringLiteral("−");
        case 94:
            return QStringLiteral("↑");
        case 126:
            return QStringLiteral("Σ");
        default:
            return QString(QChar(code));
    }
}

// The ALPHA letter of a key ("" for keys that keep a function in ALPHA mode).
QString letterOf(const QString& alphaText) {
    // Tested before the general prefix, because toInt() turns "D" into 0 and the label would
    // become a null character.
    if (alphaText == QLatin1String("a@D")) return QStringLiteral("←");
    if (!alphaText.startsWith(QLatin1String("a@"))) return QString();
    // "a@65" leaves "65" after the prefix and so gives "A".
    return characterOf(alphaText.mid(2).toInt());
}

// An ALPHA-shifted text as its label shows it: the character, or the function.
QString alphaShiftedLabel(const QString& text) {
    if (text.startsWith(QLatin1String("a@"))) return characterOf(text.mid(2).toInt());
    return text;
}

// Scales the width and height, not the far corner: QRect's right() and bottom() lie one short of
// the true edge.
QRectF scaled(const QRect& r, int k) {
    return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
}

}  // namespace

QFont font(const QString& familyName, double pixelSize, bool bold) {
    QFont f;
    f.setFamilies({familyName, QString::fromLatin1(kFallbackFamily)});
    // Qt rejects pixel sizes of zero or less, hence the floor of 1. Sizes are whole pixels: 11.5
    // units become 12 at r = 1 and 23 at r = 2.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Centres the text in the box and narrows it if it is too wide, but never widens it. The painter's
// state is restored, so callers keep their pen and brush. f must be sized in pixels, as font()
// does, since the raised size is derived from pixelSize().
void drawLegend(QPainter& p, const QRectF& box, const QString& text, const QFont& f,
                const QColor& colour) {
    // Split into plain runs and raised runs ("^" up to the next blank).
    struct Run {
        QString text;
        bool raised;
    };
    QList<Run> runs;
    bool raised = false;
    QString current;
    for (QChar c : text) {
        // The "^" is dropped, while the blank that ends a raised run opens the next plain one.
        // "10^x A" becomes "10", raised "x" and " A".
        if (c == QLatin1Char('^') || (raised && c == QLatin1Char(' '))) {
            if (!current.isEmpty()) runs.append({current, raised});
            current.clear();
            raised = c == QLatin1Char('^');
            if (c == QLatin1Char(' ')) current += c;
            continue;
        }
        current += c;
    }
    if (!current.isEmpty()) runs.append({current, raised});

    QFont small = f;
    small.setPixelSize(qMax(1, qRound(f.pixelSize() * 0.7)));
    const QFontMetricsF fm(f), sm(small);
    // Each run measured once: measuring shapes the text, as drawing does.
    QList<double> advances;
    advances.reserve(runs.size());
    double width = 0;
    for (const Run& run : runs) {
        advances.append(run.raised ? sm.horizontalAdvance(run.text)
                                   : fm.horizontalAdvance(run.text));
        width += advances.back();
    }
    // Empty text leaves here, before save(), so the restore() below stays paired.
    if (width <= 0) return;

    p.save();
    // Set before the translate and scale, because box is in the caller's coordinates.
    p.setClipRect(box);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(colour);
    // A text 50 wide in a box of 40 gets 0.8 and starts at the left edge; one 30 wide keeps 1.0
    // and starts 5 in.
    const double squeeze = width > box.width() ? box.width() / width : 1.0;
    const double left = box.left() + (box.width() - width * squeeze) / 2;
    // Centres the capitals, not the full line height: with capitals 10 high and the centre at 20,
    // the baseline is 25.
    const double baseline = box.center().y() + fm.capHeight() / 2;
    p.translate(left, baseline);
    p.scale(squeeze, 1.0);
    double x = 0;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (run.raised) {
            p.setFont(small);
            // Negative y is upwards from the shared baseline. x stays in unsqueezed units, as the
            // painter's scale narrows it.
            p.drawText(QPointF(x, -fm.capHeight() * 0.55), run.text);
        } else {
            p.setFont(f);
            p.drawText(QPointF(x, 0), run.text);
        }
        x += advances[i];
    }
    p.restore();
}

QImage KTop(int r) {
    QImage img(FaceAtlas::kKTop * r, QImage::Format_ARGB32_Premultiplied);
    img.fill(Palette::kKeyFace);
    QPainter p(&img);
    for (int key = 0; key < kKeys; ++key) {
        const QFont f = font(family(), (bigLegend(key) ? 15 : 11.5) * r, true);
        for (bool pressed : {false, true}) {
            const QRectF box = scaled(FaceAtlas::keyTop(key, pressed), r).adjusted(r, 0, -r, 0);
            drawLegend(p, box, KeyLegends::onKey(key), f,
                       pressed ? Palette::kLegendPressed : Palette::kLegend);
        }
    }

    // The paper tape's buttons: small dark caps on the panel; pressed (or,
    // for TRACE, lit) with a gold legend.
    static const char* const kButtons[4] = {"TRACE", "SAVE", "APPEND", "CLEAR"};
    const QRectF area(0, 526 * r, 100 * r, (617 - 526) * r);
    // Replaces the key-face colour at the foot of the sheet, so it must come after the fill and
    // before the buttons. At r = 2 it covers 200 by 182 pixels from y = 1052.
    p.fillRect(area, Palette::kBody);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 4; ++i) {
        for (bool lit : {false, true}) {
            const QRectF box = scaled(FaceAtlas::tapeButton(i, lit), r);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(6, 6, 7));
            p.drawRoundedRect(box.adjusted(0.5 * r, 0.5 * r, -0.5 * r, -0.5 * r), 4 * r, 4 * r);
            p.setBrush(lit ? QColor(30, 30, 32) : QColor(78, 78, 82));
            p.drawRoundedRect(box.adjusted(1.3 * r, 1.3 * r, -1.3 * r, -1.8 * r), 3 * r, 3 * r);
            p.setBrush(lit ? QColor(36, 36, 38) : QColor(46, 46, 49));
            // Leaves 1.1 units of the previous layer showing at the top but only 0.2 at the
            // bottom. That edge is lighter than the face when unlit and darker when lit, which
            // makes a lit button look pressed in.
            p.drawRoundedRect(box.adjusted(1.6 * r, 2.4 * r, -1.6 * r, -2.0 * r), 2.6 * r, 2.6 * r);
            const QFont f = font(family(), 8.5 * r, true);
            drawLegend(p, box.adjusted(4 * r, 1 * r, -4 * r, -1 * r),
                       QString::fromLatin1(kButtons[i]), f,
                       lit ? Palette::kGoldLit : Palette::kLegend);
        }
    }
    return img;
}

QImage KBottom(int r) {
    QImage img(FaceAtlas::kKBottom * r, QImage::Format_ARGB32_Premultiplied);
    img.fill(Palette::kKeyFace);
    QPainter p(&img);
    const QFont f = font(family(), 12 * r, true);
    for (int key = 0; key < kKeys; ++key) {
        const QString letter = letterOf(KeyTable::key(key).AK);
        // Keys without a letter keep the plain background from the fill.
        if (letter.isEmpty()) continue;
        for (bool pressed : {false, true})
            drawLegend(p, scaled(FaceAtlas::keyBottom(key, pressed), r), letter, f,
                       pressed ? Palette::kLetterPressed : Palette::kLetter);
    }
    return img;
}

QImage FLabels(int r) {
    QImage img(FaceAtlas::kFLabels * r, QImage::Format_ARGB32_Premultiplied);
    img.fill(Palette::kBody);
    QPainter p(&img);
    const QFont f = font(family(), 10.5 * r, true);
    const QFont big = font(family(), 13 * r, true);
    for (int key = 0; key < kKeys; ++key) {
        const KeyTable::Key& k = KeyTable::key(key);
        for (bool alpha : {false, true}) {
            const QString text = alpha ? alphaShiftedLabel(k.AF) : KeyLegends::shifted(key);
            // Counts the raw text, so a lone "Σ" is set at 13 units and longer labels at 10.5.
            const bool single = text.size() == 1;
            for (bool lit : {false, true}) {
                // Set low in the strip, close to the key below.
                const QRectF box =
                    scaled(FaceAtlas::shiftLabel(key, alpha, lit), r).adjusted(r, 3 * r, -r, 0);
                // The 3 units cut from the top of the box lower the text by 1.5, since it is
                // centred in what remains.
                drawLegend(p, box, text, single ? big : f,
                           lit ? Palette::kGoldLit : Palette::kGold);
            }
        }
    }
    return img;
}

}  // namespace FaceArt
