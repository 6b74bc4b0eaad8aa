#pragma once

#include <QString>

#include <array>

// The calculator's 39 keys by face key index: key code (row × 10 + column, the
// top row 1..4) and the four key texts for the normal, shifted, ALPHA and
// ALPHA-shifted states. A text is a function mnemonic, "n@" + a number-entry
// character, "a@" + a character code (or "a@D"), or "s@" + a mode key name.
namespace KeyTable {

struct Key {
    int KeyCode;
    QString FK;
    QString FF;
    QString AK;
    QString AF;
};

inline constexpr int kCount = 39;
inline constexpr int kAssignable = 34;  // keys 0..33 take USER assignments
inline constexpr int kPower = 34, kUser = 35, kPrgm = 36, kAlpha = 37, kShift = 38;

const std::array<Key, kCount>& keys();
const Key& key(int index);
// The face key index of a key code, -1 when no key has it.
int indexOfCode(int keyCode);

}  // namespace KeyTable
