#pragma once

#include "core/KeyTable.h"
#include "core/Machine.h"
#include "engine/Keys.h"

#include <initializer_list>

// Calculator key codes by what the keys mean on the normal keyboard.
namespace Key {
inline constexpr int On = 1, User = 2, Prgm = 3, Alpha = 4, Shift = 31, Enter = 41;
inline constexpr int Chs = 42, Eex = 43, Back = 44, Dot = 83, RunStop = 84;
inline constexpr int Xeq = 32, Sto = 33, Rcl = 34, Sin = 23, Log = 14;
inline constexpr int Minus = 51, Plus = 61, Times = 71, Divide = 81;
inline constexpr int D0 = 82, D1 = 72, D2 = 73, D3 = 74, D4 = 62, D5 = 63, D6 = 64, D7 = 52,
                     D8 = 53, D9 = 54;
// The digit key of d (0..9).
inline int digit(int d) {
    static constexpr int codes[] = {D0, D1, D2, D3, D4, D5, D6, D7, D8, D9};
    return codes[d];
}
}  // namespace Key

inline void keyDown(Machine& m, int keyCode) {
    Calculator::ButDown(m, KeyTable::indexOfCode(keyCode));
}

inline void keyUp(Machine& m, int keyCode) {
    Calculator::ButUp(m, KeyTable::indexOfCode(keyCode));
}

// Presses and releases each key in turn.
inline void press(Machine& m, std::initializer_list<int> keyCodes) {
    for (int code : keyCodes) {
        keyDown(m, code);
        keyUp(m, code);
    }
}
