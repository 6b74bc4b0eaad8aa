#pragma once

// The two states of an operand prompt (flag 46): the step it has reached
// (VarsSimulator::state) and the keyboard it offers (VarsSimulator::KeyState).
// The values are fixed by the prompt's table of moves.

// What has been typed of the operand so far.
namespace PromptStep {

inline constexpr int None = 0;  // no prompt open
inline constexpr int TwoDigits = 1;
inline constexpr int OneDigit = 2;
inline constexpr int TwoDigitsOneTyped = 3;
inline constexpr int StackLetter = 4;  // after ST
inline constexpr int Indirect = 5;     // after IND
inline constexpr int IndirectStackLetter = 6;
inline constexpr int IndirectOneTyped = 7;
inline constexpr int ThreeDigits = 8;
inline constexpr int ThreeDigitsOneTyped = 9;
inline constexpr int ThreeDigitsTwoTyped = 10;
inline constexpr int AsnOpening = 10;  // ASN shares the step before its name
inline constexpr int AlphaOperand = 11;
inline constexpr int AsnKey = 12;  // the key ASN assigns to
inline constexpr int FourDigits = 13;
inline constexpr int FourDigitsOneTyped = 14;
inline constexpr int FourDigitsTwoTyped = 15;
inline constexpr int FourDigitsThreeTyped = 16;

}  // namespace PromptStep

// Which key texts the keys hand over and which pictures they show: 1 to 5
// give every key's primary text, 1 to 6 hide the shifted labels.
namespace PromptKeys {

inline constexpr int Normal = 0;
inline constexpr int Digits = 1;
inline constexpr int DigitsOrInd = 2;     // FIX, SCI, ENG, TONE, CAT, LBL, the flags
inline constexpr int DigitsAfterInd = 3;  // also DEL, LIST and GTO .
inline constexpr int Register = 4;        // ARCL, ASTO, DSE, ISG, VIEW, X<>, GTO, XEQ
inline constexpr int StoreRecall = 5;     // a register or an arithmetic key
inline constexpr int StackLetter = 6;
inline constexpr int KeyCodes = 7;  // ASN's key: the keys show their codes

}  // namespace PromptKeys
