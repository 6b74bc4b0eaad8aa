#pragma once

// The flags with a fixed meaning. 0..10 and 12..20 are the user's; SF, CF,
// FS?C and FC?C act on 0..29, FS? and FC? test 0..55.
namespace Flags {

inline constexpr int kCount = 56;
inline constexpr int kLastUser = 29;

inline constexpr int AutoRun = 11;        // run the program at the pointer at power on
inline constexpr int PrinterEnable = 21;  // trace mode: unforced lines reach the tape
inline constexpr int NumberEntered = 22;
inline constexpr int AlphaEntered = 23;
inline constexpr int RangeIgnore = 24;   // out-of-range results clamp instead of error 7
inline constexpr int ErrorIgnore = 25;   // the next error is absorbed once
inline constexpr int Audio = 26;         // BEEP and TONE sound
inline constexpr int User = 27;          // USER mode
inline constexpr int DecimalPoint = 28;  // radix mark "." (clear: ",")
inline constexpr int Grouping = 29;      // digit grouping
inline constexpr int Catalog = 30;       // catalog listing in progress
inline constexpr int SkipNext = 31;      // skip the next program line
inline constexpr int KeyNulled = 32;     // key held past the NULL timeout
inline constexpr int SingleStep = 33;
inline constexpr int WindowSwitch = 34;  // the host window is being switched
inline constexpr int Speech = 35;
inline constexpr int Digits8 = 36;  // display digits, weights 8, 4, 2, 1
inline constexpr int Digits4 = 37;
inline constexpr int Digits2 = 38;
inline constexpr int Digits1 = 39;
inline constexpr int Fix = 40;   // FIX format
inline constexpr int Eng = 41;   // ENG format (neither 40 nor 41: SCI)
inline constexpr int Grad = 42;  // GRAD mode
inline constexpr int Rad = 43;   // RAD mode (neither 42 nor 43: DEG)
inline constexpr int ExponentEntry = 45;
inline constexpr int Prompt = 46;  // operand prompt open
inline constexpr int Shift = 47;
inline constexpr int Alpha = 48;
inline constexpr int Scrolling = 50;  // message scrolling in progress
inline constexpr int Message = 51;    // message or error shown
inline constexpr int Program = 52;    // PRGM mode
inline constexpr int Printer = 55;    // printer attached

// The flags the preferences save and load clear.
inline constexpr int kTransient[] = {22, 23, 24, 25, 30, 31, 32, 33, 34,
                                     44, 45, 46, 47, 48, 50, 51, 52, 54};

}  // namespace Flags
