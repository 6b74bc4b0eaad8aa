#pragma once

// Bounds that keep any script, however written, from crashing or stalling the
// application: the depth of nesting the parser accepts (the interpreter walks
// the tree recursively, so this bounds its stack too), the size of arrays and
// texts, and the work a run may do.
namespace BasicLimits {

// Blocks (If, For, Do, ...) inside one another.
inline constexpr int kMaxBlockDepth = 64;
// Parentheses, unary operators and function arguments inside one another.
inline constexpr int kMaxParseNesting = 100;
// Depth of one expression's tree (long operator chains included).
inline constexpr int kMaxExpressionDepth = 400;
// Guard of the evaluator; above what the parser lets through.
inline constexpr int kMaxEvalDepth = 2 * kMaxExpressionDepth;

inline constexpr int kMaxArrayElements = 100000;
inline constexpr int kMaxStringLength = 65536;

// Compile errors reported for one source before the compiler gives up.
inline constexpr int kMaxErrors = 50;

// Work a run may do, in steps: one per statement and per loop pass, one per
// kNodesPerStep values evaluated, one per kCharsPerStep characters of a text
// read or made (converted to a number or a truth value, compared, searched,
// trimmed, joined), one per array element made, and kPrintSteps per Print (the
// host may redraw for each). The default budget takes a fraction of a second
// to a second, depending on what the statements do; a host may add a time
// limit as well (BasicProgram::setTimeLimit).
inline constexpr long long kDefaultStepLimit = 5000000;
inline constexpr int kNodesPerStep = 8;
inline constexpr int kCharsPerStep = 8;
inline constexpr int kPrintSteps = 100;

// A run with a time limit reads its clock whenever it has spent this many
// steps since the last reading: about every millisecond, at no visible cost.
inline constexpr long long kStepsPerClockCheck = 4096;

}  // namespace BasicLimits
