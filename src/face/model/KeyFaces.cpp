/*
 * Decides what a key or its label strip shows for a snapshot of the keyboard state, and returns a
 * description without drawing or changing the machine. key deals with the mode keys first, then
 * with the prompt keyboards in a switch, and last with the ALPHA, USER and normal faces. Builder
 * collects the copies and the single label for it, placed in the slots from slotsOf. strip does
 * the same for the label above a key; both take USER labels from asnField and key codes from
 * promptCode.
 */
#include "face/model/KeyFaces.h"

#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/PromptStates.h"
#include "face/model/FaceAtlas.h"

namespace KeyFaces {

namespace {

constexpr int kEnter = FaceAtlas::kEnter;
constexpr int kTopSlotHeight = 15;
constexpr int kBottomSlotHeight = 12;

// The working picture of a key and the two label slots on it; a pressed key's
// labels sit one pixel higher.
struct Slots {
    QSize design;
    QRect top;
    QRect bottom;
};

// ENTER has a picture of 120 × 45 with slots 100 wide from x = 10, other keys 60 × 45 with slots
// 50 wide from x = 5, so the side margins are equal. A press moves the slot tops from 7 and 30 to
// 6 and 29.
Slots slotsOf(int index, bool pressed) {
    const bool enter = index == kEnter;
    const int width = enter ? 100 : 50;
    const int x = enter ? 10 : 5;
    const int lift = pressed ? 1 : 0;
    return {QSize(enter ? 120 : 60, 45), QRect(x, 7 - lift, width, kTopSlotHeight),
            QRect(x, 30 - lift, width, kBottomSlotHeight)};
}

// Starts with the key's background alone, so a key for which nothing is added comes out blank. The
// prompt cases in key rely on this for the keys they leave out.
class Builder {
  public:
    Builder(int index, bool pressed)
        : index_(index), pressed_(pressed), slots_(slotsOf(index, pressed)) {
        face_.design = slots_.design;
        face_.copies.push_back(
            {Source::Graph, FaceAtlas::keyBackground(pressed), QRect(QPoint(0, 0), slots_.design)});
    }

    // The key's own legend and ALPHA letter.
    void normal() {
        bottomLetter();
        face_.copies.push_back({Source::KTop, FaceAtlas::keyTop(index_, pressed_), slots_.top});
    }
    void bottomLetter() {
        face_.copies.push_back(
            {Source::KBottom, FaceAtlas::keyBottom(index_, pressed_), slots_.bottom});
    }
    // The ALPHA letter enlarged into the legend's place.
    void letterOnTop() {
        face_.copies.push_back(
            {Source::KBottom, FaceAtlas::keyBottom(index_, pressed_), slots_.top});
    }
    // A text over the legend's place.
    void overlay(const QString& text) {
        // A face holds one label, so a second overlay replaces the first. Copies made earlier stay
        // in the list.
        face_.hasLabel = true;
        face_.label = {text, slots_.top.topLeft(), slots_.top.width(), pressed_};
    }

    KeyFace result() const { return face_; }

  private:
    int index_;
    bool pressed_;
    Slots slots_;
    KeyFace face_;
};

KeyFace shiftArt(bool pressed) {
    KeyFace f;
    f.art = KeyFace::Art::Shift;
    f.design = FaceAtlas::shiftKey(pressed).size();
    f.copies.push_back(
        {Source::Graph, FaceAtlas::shiftKey(pressed), QRect(QPoint(0, 0), f.design)});
    return f;
}

KeyFace modeKeyArt(int index, bool pressed) {
    KeyFace f;
    f.art = KeyFace::Art::Whole;
    // The atlas is asked by position among the mode keys, counted from 0 at kPower.
    const QRect from = FaceAtlas::modeKey(index - KeyTable::kPower, pressed);
    f.design = from.size();
    f.copies.push_back({Source::Graph, from, QRect(QPoint(0, 0), f.design)});
    return f;
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The digit keys and the others that keep their legends while a number is prompted for.
bool keepsLegendInPrompt(int index) {
    // Leaves the back arrow (16) and the digits. The four indices taken out of the range are the
    // arithmetic keys −, +, × and ÷.
    return index >= 16 && index <= 30 && index != 17 && index != 21 && index != 25 && index != 29;
}

// Keyboard states 1..4: register shortcuts 01..10 on the top two rows, the
// digit keys keep their legends, every other key is blank.
void numberPrompt(Builder& b, int index) {
    // Index 0 shows 01 and index 9 shows 10.
    if (index <= 9)
        b.overlay(twoDigits(index + 1));
    else if (keepsLegendInPrompt(index))
        b.normal();
}

}  // namespace

KeyboardState KeyboardState::of(const Machine& m) {
    KeyboardState s;
    s.keyState = m.sim.KeyState;
    s.promptStep = m.sim.state;
    s.user = m.flag(Flags::User);
    s.shift = m.flag(Flags::Shift);
    s.alpha = m.flag(Flags::Alpha);
    s.asn = m.sim.USERASN;
    return s;
}

QString asnField(const AsnArray& asn, int key, int field) {
    // The null test must come first, since the size is read through asn.
    if (!asn || key < 0 || key >= asn->size()) return QString();
    // The fields of an entry are separated by NUL characters. section gives an empty string for a
    // field the entry does not have, so short entries need no test of their own.
    return asn->at(key).section(QChar(0), field, field);
}

QString promptCode(int index) {
    // Key 16 is left out here, so key draws its normal legend and strip hides itself in the key
    // code prompt.
    if (index < 0 || index >= KeyTable::kAssignable || index == 16) return QString();
    return twoDigits(KeyTable::key(index).KeyCode);
}

bool stripsVisible(const KeyboardState& s) {
    return s.keyState == PromptKeys::Normal || s.keyState == PromptKeys::KeyCodes;
}

KeyFace key(const KeyboardState& s, int index, bool pressed) {
    // Mode keys look the same in every keyboard state, so they return before any state is
    // examined.
    if (index >= KeyTable::kPower && index <= KeyTable::kAlpha) return modeKeyArt(index, pressed);
    const bool shiftKey = index == KeyTable::kShift;
    Builder b(index, pressed);

    switch (s.keyState) {
        case PromptKeys::KeyCodes:
            if (shiftKey) return shiftArt(pressed);
            if (index == 16)
                b.normal();
            else
                b.overlay(promptCode(index));
            return b.result();
        case PromptKeys::StackLetter:
            // The stack registers L, T, X, Y, Z.
            if (index == 11 || index == 20 || index == 24 || index == 25 || index == 26)
                b.letterOnTop();
            else if (index == 16)
                b.normal();
            return b.result();
        case PromptKeys::StoreRecall:
            if (index <= 9)
                b.overlay(twoDigits(index + 1));
            else if (index >= 16 && index <= 30)
                b.normal();
            else if (index == 31)
                b.overlay(QStringLiteral("Stack"));
            else if (shiftKey)
                b.overlay(QStringLiteral("IND"));
            return b.result();
        case PromptKeys::Register:
            numberPrompt(b, index);
            if (index == 31) b.overlay(QStringLiteral("./ST"));
            if (shiftKey) b.overlay(QStringLiteral("IND"));
            return b.result();
        case PromptKeys::DigitsAfterInd:
            numberPrompt(b, index);
            if (index == 31) b.overlay(QStringLiteral("./ST"));
            // Key 15, which numberPrompt leaves blank, gets its legend back in the three-digit
            // step.
            if (index == 15 && s.promptStep == PromptStep::ThreeDigits) b.normal();
            return b.result();
        case PromptKeys::DigitsOrInd:
            numberPrompt(b, index);
            if (shiftKey) b.overlay(QStringLiteral("IND"));
            return b.result();
        case PromptKeys::Digits:
            numberPrompt(b, index);
            return b.result();
        default:
            break;
    }

    // Reached in the states without a case above. In the prompt cases SHIFT instead has an
    // ordinary key background, with IND over it or nothing, except for the key codes.
    if (shiftKey) return shiftArt(pressed);
    // These three (SST, the back arrow and R/S) skip the ALPHA face and go on to the USER test, as
    // does a key without an ALPHA text.
    const bool keepsFunction = index == 13 || index == 16 || index == 32;
    if (s.alpha && !KeyTable::key(index).AK.isEmpty() && !keepsFunction) {
        b.letterOnTop();
    } else if (s.user) {
        const QString label = asnField(s.asn, index, 1);
        // An assignment without a label leaves the normal legend on the key, even though its
        // function field may be filled.
        if (label.isEmpty()) {
            b.normal();
        } else {
            b.overlay(label);
            b.bottomLetter();
        }
    } else {
        b.normal();
    }
    return b.result();
}

StripFace strip(const KeyboardState& s, int index, bool highlighted) {
    StripFace f;
    f.design = QSize(index == kEnter ? 120 : 60, 20);
    if (s.keyState == PromptKeys::KeyCodes) {
        const QString code = promptCode(index);
        if (code.isEmpty()) {
            f.visible = false;
            return f;
        }
        f.hasLabel = true;
        f.label = {QLatin1Char('-') + code, QPoint(0, 0), f.design.width(), highlighted};
        return f;
    }
    // ALPHA wins over USER: while it is on, the strip takes its picture from the atlas even if
    // field 3 has a label.
    const QString label = s.user && !s.alpha ? asnField(s.asn, index, 3) : QString();
    if (!label.isEmpty()) {
        f.hasLabel = true;
        f.label = {label, QPoint(0, 0), f.design.width(), highlighted};
    } else {
        f.hasRegion = true;
        f.region = FaceAtlas::shiftLabel(index, s.alpha, highlighted);
    }
    return f;
}

namespace Label {

// The axes are treated separately. A text of 30 × 12 in a label of 50 × 17 lands at (10, 2) in its
// own size; one of 80 × 12 lands at (0, 2), squeezed to 50 wide but still 12 high.
QRect fit(QSize textSize, int width, int height) {
    const int w = textSize.width(), h = textSize.height();
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return QRect();
    const int x = w < width ? (width - w) / 2 : 0;
    const int y = h < height ? (height - h) / 2 : 0;
    return QRect(x, y, w < width ? w : width, h < height ? h : height);
}

}  // namespace Label

}  // namespace KeyFaces
