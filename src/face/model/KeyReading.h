#pragma once

#include "face/model/KeyFaces.h"

#include <QString>

#include <optional>

// What a screen reader hears of a key of the face: what the key shows and
// does in the keyboard state, read from the same description the face draws
// (KeyFaces), so that the two never part. A key is named by what a press
// does now: its legend, its USER label, its ALPHA letter or the operand
// prompt's overlay, the digit a one-digit prompt takes from it, and while
// SHIFT is on the label strip over it; a key whose press does nothing now is
// named so. The description tells both halves of a key with a strip, the same
// whichever SHIFT shows (so that SHIFT changes names only), the function a
// label runs where the label reads otherwise, and why a key does nothing.
namespace KeyReading {

struct Reading {
    QString name;
    QString description;
    bool operator==(const Reading&) const = default;
};

// What a press of a key does now, beside what its face shows: it acts, or it
// does nothing, for the operand prompt open refuses it, the calculator is
// off, or a program runs (all but R/S and POWER).
enum class Use { Acts, Refused, Off, Running };

// Key index 0..38 in keyboard state s.
Reading of(const KeyFaces::KeyboardState& s, int index, Use use = Use::Acts);

// What the label strip over key 0..33 shows in s; nothing while it is hidden.
std::optional<QString> strip(const KeyFaces::KeyboardState& s, int index);

// The key's own legend and shifted function as printed on the face, which
// the overlay editor's key lists show as pictures.
QString legend(int index);
QString shiftedLegend(int index);

}  // namespace KeyReading
