#pragma once

#include "face/model/KeyFaces.h"

#include <QString>

#include <optional>

// What a screen reader hears of a key of the face: what the key shows and
// does in the keyboard state, read from the same description the face draws
// (KeyFaces), so that the two never part. A key is named by what a press
// does now: its legend, its USER label, its ALPHA letter or the operand
// prompt's overlay, and while SHIFT is on the label strip over it. The
// description tells the other half, the function a label runs where the label
// reads otherwise, and a key a prompt leaves blank.
namespace KeyReading {

struct Reading {
    QString name;
    QString description;
    bool operator==(const Reading&) const = default;
};

// Key index 0..38 in keyboard state s.
Reading of(const KeyFaces::KeyboardState& s, int index);

// What the label strip over key 0..33 shows in s; nothing while it is hidden.
std::optional<QString> strip(const KeyFaces::KeyboardState& s, int index);

// The key's own legend and shifted function as printed on the face, which
// the overlay editor's key lists show as pictures.
QString legend(int index);
QString shiftedLegend(int index);

}  // namespace KeyReading
