#pragma once

#include "core/OverlayClass.h"
#include "core/PromptStates.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class Machine;

// What each key and label strip shows for the keyboard state: the normal face,
// the ALPHA letters, the USER labels and the operand-prompt overlays. A face
// is described as copies from the face's pictures and at most one text label;
// the drawing code in face/ turns the description into a picture.
namespace KeyFaces {

// What the faces depend on.
struct KeyboardState {
    int keyState = PromptKeys::Normal;  // the operand prompt's keyboard
    int promptStep = PromptStep::None;  // its step; ThreeDigits marks the line-number form
    bool user = false;                  // flag 27
    bool shift = false;                 // flag 47
    bool alpha = false;                 // flag 48
    AsnArray asn;                       // the active USER assignments

    static KeyboardState of(const Machine& m);
};

enum class Source { Graph, KTop, KBottom, FLabels };

struct Copy {
    Source source;
    QRect from;
    QRect to;  // in the working picture; stretched when the sizes differ
};

// A text drawn as a label picture (see Label below) with its top-left corner at
// `at`, `width` wide.
struct TextLabel {
    QString text;
    QPoint at;
    int width = 0;
    bool highlighted = false;
};

struct KeyFace {
    enum class Art {
        Composed,  // the copies and the label on a working picture of `design` size
        Whole,     // the single copy stretched over the whole requested size
        Shift,     // the SHIFT art, at the SHIFT key's own size whatever is asked
    };
    Art art = Art::Composed;
    QSize design;
    std::vector<Copy> copies;
    bool hasLabel = false;
    TextLabel label;
};

struct StripFace {
    bool visible = true;
    QSize design;
    bool hasRegion = false;
    QRect region;  // of FLabels, copied at its own size
    bool hasLabel = false;
    TextLabel label;  // a strip label of the design width at (0, 0)
};

KeyFace key(const KeyboardState& s, int index, bool pressed);
StripFace strip(const KeyboardState& s, int index, bool highlighted);

// The strips show only without a prompt or in the ASN key prompt.
bool stripsVisible(const KeyboardState& s);

// The fields of a key's USER assignment entry: 0 normal function, 1 its label,
// 2 shifted function, 3 its label ("" when absent).
QString asnField(const AsnArray& asn, int key, int field);

// The code a key shows in the ASN key prompt ("" for the back-arrow key 16).
QString promptCode(int index);

// Text labels: drawn on the key (17 high) or on a strip (22 high) on a dark
// background, centred when narrower than the place and squeezed when wider.
namespace Label {
inline constexpr int kKeyHeight = 17;
inline constexpr int kStripHeight = 22;
inline constexpr int kTextSize = 14;  // pixels
inline constexpr int kBackground[3] = {50, 50, 50};

// Where a text picture of textSize lands in a label of width × height: at its
// own size centred when smaller, squeezed to the full length when not (per
// axis). A text of no width lands nowhere (an empty rectangle).
QRect fit(QSize textSize, int width, int height);
}  // namespace Label

}  // namespace KeyFaces
