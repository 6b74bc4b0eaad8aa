/*
 * Lays out a program, an overlay or a module as a list of print items. Each layout function
 * creates its own Flow from the page area and the text measure, feeds it from top to bottom and
 * returns what take() hands over. Rows with several parts follow a fixed order: measure the
 * heights, ask place() for the top position, add the items there, then advance past them. The
 * hasSomething overloads judge the same sheets without laying them out.
 */
#include "editor/model/EditorPrintout.h"

#include "editor/model/EditorPages.h"

#include <algorithm>

namespace EditorPrintout {

namespace {

constexpr double kSpacing = Printout::Flow::kSpacing;
constexpr int kKeys = 34;   // the keys an overlay assigns
constexpr int kEnter = 33;  // the double-width key
constexpr double kPictureGap = 40;

const QString kNone = QStringLiteral("None");

// Only the printed text is replaced; the hasSomething tests look at the real text, so "None" never
// counts as content.
QString orNone(const QString& text) {
    return text.isEmpty() ? kNone : text;
}

// A program's text as typed: the hint an empty field shows is none.
QString typed(const QString& text, const char* placeholder) {
    return text == QLatin1String(placeholder) ? QString() : text;
}

// Both the emptiness test and the layout read the text through here, so a field still showing its
// hint prints as "None" and does not make a sheet worth printing.
QString description(const ProgramSheet& sheet) {
    return typed(sheet.description, EditorPages::kDescriptionPlaceholder);
}

QString instructions(const ProgramSheet& sheet) {
    return typed(sheet.instructions, EditorPages::kInstructionsPlaceholder);
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

using Printout::kBold;
using Printout::kHeading;
using Flow = Printout::Flow;

}  // namespace

// Any one part is enough for a program, even without a name; overlays and modules must have a name
// as well as content.
bool hasSomething(const ProgramSheet& sheet) {
    return !sheet.name.isEmpty() || !description(sheet).isEmpty() ||
           !instructions(sheet).isEmpty() || !sheet.rows.empty();
}

bool hasSomething(const OverlaySheet& sheet) {
    if (sheet.name.isEmpty()) return false;
    // Limits the search to the first 34 entries and to those that exist, so the end iterator stays
    // inside a shorter list. A key with labels but no function does not count.
    const size_t keys = std::min(sheet.keys.size(), size_t(kKeys));
    return std::any_of(sheet.keys.begin(), sheet.keys.begin() + long(keys), [](const KeySheet& k) {
        return !k.function.isEmpty() || !k.shiftFunction.isEmpty();
    });
}

bool hasSomething(const ModuleSheet& sheet) {
    return !sheet.name.isEmpty() &&
           (!sheet.description.isEmpty() || !sheet.programs.isEmpty() || !sheet.overlays.isEmpty());
}

QSizeF keyPictureSize(int key) {
    return key == kEnter ? QSizeF(120, 45) : QSizeF(60, 45);
}

// Gives either two texts, functions first and labels second, or none at all. A missing label falls
// back to the function: "SIN" without a label gives "Key XEQ  = SIN" and "Key Label = SIN".
QStringList keyTexts(const KeySheet& key) {
    const QString label = key.label.isEmpty() ? key.function : key.label;
    const QString shiftLabel = key.shiftLabel.isEmpty() ? key.shiftFunction : key.shiftLabel;
    const QString normal = QStringLiteral("Key XEQ  = ") + key.function;
    const QString shifted = QStringLiteral("Shift XEQ  = ") + key.shiftFunction;
    const QString normalLabel = QStringLiteral("Key Label = ") + label;
    const QString shiftedLabel = QStringLiteral("Shift Label = ") + shiftLabel;
    const bool f = !key.function.isEmpty();
    const bool sf = !key.shiftFunction.isEmpty();
    // With both halves assigned, each text has two lines in the same order, so the normal and
    // shifted lines of the two columns stand side by side.
    if (f && sf)
        return {normal + QLatin1Char('\n') + shifted,
                normalLabel + QLatin1Char('\n') + shiftedLabel};
    if (f) return {normal, normalLabel};
    if (sf) return {shifted, shiftedLabel};
    return {};
}

std::vector<Item> program(const ProgramSheet& sheet, const Area& area, const Measure& measure) {
    Flow out(area, measure);
    out.paragraph(QStringLiteral("Program Name =") + quoted(orNone(sheet.name)), kBold);
    out.paragraph(QStringLiteral("Program Description :"), kHeading);
    out.paragraph(orNone(description(sheet)));
    out.paragraph(QStringLiteral("Program Instructions :"), kHeading);
    out.paragraph(orNone(instructions(sheet)));
    // A program without lines ends after its instructions, with no heading for the code.
    if (sheet.rows.empty()) return out.take();
    out.paragraph(QStringLiteral("Program Code :"), kHeading);
    for (const QStringList& row : sheet.rows) {
        const QString number = row.value(0);
        // A line's script and comment break where the editor shows them
        // broken.
        const QString code = EditorPages::shownLines(row.value(1));
        const QString comment = EditorPages::shownLines(row.value(2));
        // The code beside its number, the comment in the page's right half.
        const double x = out.textWidth(number) + 20;
        // The code column stops 10 short of the middle. With half() at 300 and a number 25 wide, x
        // is 45 and the width 245, ending at 290. The lower bound of 1 keeps the width positive
        // when the number takes up the space.
        const double codeWidth = std::max(1.0, out.half() - x - 10);
        // The tallest of the three texts sets the row's height, so a long comment or a script of
        // several lines pushes the next row down far enough.
        const double h = std::max({out.height(number, {}, 0), out.height(code, {}, codeWidth),
                                   out.height(comment, {}, out.half())});
        const double y = out.place(h);
        out.text(number, {}, QRectF(out.left(), y, 0, h));
        out.text(code, {}, QRectF(x, y, codeWidth, h));
        out.text(comment, {}, QRectF(out.half(), y, out.half(), h));
        out.advance(h + kSpacing);
    }
    return out.take();
}

std::vector<Item> overlay(const OverlaySheet& sheet, const Area& area, const Measure& measure) {
    Flow out(area, measure);
    out.paragraph(QStringLiteral("Overlay: ") + quoted(sheet.name), kHeading);
    for (size_t k = 0; k < sheet.keys.size(); ++k) {
        // The position in the list is the key's number, which selects its picture and its size, so
        // the sheet must keep an entry for keys without an assignment too.
        const int key = int(k);
        const QStringList texts = keyTexts(sheet.keys[k]);
        // A rule over every key; a key with nothing to print leaves its rule
        // under the next one's.
        if (texts.isEmpty()) {
            out.line(out.y());
            continue;
        }
        const QSizeF picture = keyPictureSize(key);
        // Room is asked for the rule, the gap and the picture together, so all three are
        // positioned from the one y returned.
        const double y = out.place(kSpacing + picture.height());
        out.line(y);
        out.key(key, QRectF(QPointF(out.left(), y + kSpacing), picture));
        // The texts end level with the picture's foot.
        const double x = out.left() + picture.width() + kPictureGap;
        const double g = out.height(texts[0], {}, out.half() - picture.width() - kPictureGap);
        // With a picture 45 high and a text 30 high, the text starts 15 below the picture's top.
        // The label text uses the same top, which keeps both columns level.
        const double ty = y + kSpacing + picture.height() - g;
        out.text(texts[0], {}, QRectF(x, ty, 0, g));
        out.text(texts[1], {}, QRectF(out.half(), ty, 0, out.height(texts[1], {}, 0)));
        // Covers the gap above the picture, the picture, and an equal gap before the next key's
        // rule.
        out.advance(picture.height() + 2 * kSpacing);
    }
    return out.take();
}

// Unlike a program's texts, the description is printed as given, with no hint filtered out; only
// an empty one becomes "None".
std::vector<Item> module(const ModuleSheet& sheet, const Area& area, const Measure& measure) {
    Flow out(area, measure);
    out.paragraph(QStringLiteral("Application Module Name =") + quoted(sheet.name), kBold);
    out.paragraph(QStringLiteral("Description :"), kHeading);
    out.paragraph(orNone(sheet.description));
    // Shared by the program and overlay lists. The heading is printed even for an empty list,
    // followed by "None", so the reader can tell that there are no entries.
    const auto list = [&](const QString& heading, const QStringList& names) {
        out.paragraph(heading, kBold);
        if (names.isEmpty()) {
            out.paragraph(kNone);
            return;
        }
        for (const QString& name : names) {
            const double h = out.height(name, {}, out.width() - out.left());
            const double y = out.place(h);
            out.text(name, {}, QRectF(out.left(), y, 0, h));
            out.advance(h + kSpacing);
        }
    };
    list(QStringLiteral("Included Programs :"), sheet.programs);
    list(QStringLiteral("Included Overlays :"), sheet.overlays);
    return out.take();
}

}  // namespace EditorPrintout
