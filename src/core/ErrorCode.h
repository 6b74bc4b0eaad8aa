#pragma once

// The error codes the built-in functions and the engine return (the value of
// VarsCalculator::errCode), each shown as its text by ErrorMsg. The values
// are fixed: programs, files and the tape's "!Error: n" lines carry them.
namespace ErrorCode {

inline constexpr int None = 0;
inline constexpr int AlphaData = 1;  // a text cell where a number is needed
inline constexpr int DataError = 2;  // an argument the function does not take
inline constexpr int MemoryLost = 3;
inline constexpr int Nonexistent = 4;  // no such register, flag, label, key or function
inline constexpr int Null = 5;
inline constexpr int Private = 6;
inline constexpr int OutOfRange = 7;  // a result beyond the largest magnitude
inline constexpr int Packing = 8;
inline constexpr int TryAgain = 9;
inline constexpr int Yes = 10;
inline constexpr int No = 11;
inline constexpr int Ram = 12;
inline constexpr int Rom = 13;  // a script function that failed

// The codes that have a text.
inline constexpr int kFirst = AlphaData;
inline constexpr int kLast = Rom;

}  // namespace ErrorCode
