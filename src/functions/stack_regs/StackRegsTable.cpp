/*
 * Fills the built-in function table with the stack, register, statistics, mode and ALPHA
 * instructions, keyed by name. Routines that need only the machine and the phase go in first, then
 * STO, RCL and their arithmetic forms, which share two routines told apart by an operator string.
 * Small lambdas bring both shapes to the one call signature an Entry holds.
 */
#include "functions/Builtins.h"
#include "functions/stack_regs/StackRegsFns.h"

namespace Builtins {

void addStackRegs(Table& table) {
    using Routine = int (*)(Machine&, bool);
    // APPEND and > are two names for one routine, so a change to it shows under both.
    static const struct {
        const char* name;  // UTF-8
        Routine routine;
    } kRoutines[] = {
        {"ENTER^", BuildFns::ENTER}, {"LASTX", BuildFns::LASTX},   {"PI", BuildFns::NPI},
        {"R^", BuildFns::ROLLUP},    {"RDN", BuildFns::ROLLDOWN},  {"X<>Y", BuildFns::SWAPXY},
        {"CLX", BuildFns::CLX},      {"CLST", BuildFns::CLST},     {"X<>", BuildFns::SWAPXR},
        {"ISG", BuildFns::ISG},      {"DSE", BuildFns::DSE},       {"SIZE", BuildFns::SIZE},
        {"CLRG", BuildFns::CLRG},    {"∑+", BuildFns::STATADD},    {"∑-", BuildFns::STATDIFF},
        {"MEAN", BuildFns::MEAN},    {"SDEV", BuildFns::SDEV},     {"∑REG", BuildFns::STATREG},
        {"CL∑", BuildFns::CLSUM},    {"FIX", BuildFns::FIX},       {"SCI", BuildFns::SCI},
        {"ENG", BuildFns::ENG},      {"DEG", BuildFns::DEG},       {"RAD", BuildFns::RAD},
        {"GRAD", BuildFns::GRAD},    {"ARCL", BuildFns::ARCL},     {"ASTO", BuildFns::ASTO},
        {"ASHF", BuildFns::ASHF},    {"APPEND", BuildFns::APPEND}, {">", BuildFns::APPEND},
        {"CLA", BuildFns::CLA},      {"AVIEW", BuildFns::AVIEW},   {"PROMPT", BuildFns::PROMPT},
        {"VIEW", BuildFns::VIEW},    {"CLD", BuildFns::CLD},
    };
    for (const auto& r : kRoutines) {
        const Routine routine = r.routine;
        // The names must be decoded as UTF-8: ∑ takes three bytes, and Latin-1 would turn "∑+"
        // into four characters that no lookup of the real name matches. The routine pointer is
        // captured by value because the entry outlives this loop pass.
        table.insert(QString::fromUtf8(r.name), Entry{[routine](Machine& m, bool execute, int) {
                         return routine(m, execute);
                     }});
    }

    // The register arithmetic is reached only by its finished instruction;
    // its key press goes through the STO or RCL prompt.
    using OpRoutine = int (*)(Machine&, bool, const QString&);
    // With 10 in X and 3 in the register, ST- leaves -7 in the register, while RC- leaves 7 in X.
    static const struct {
        const char* name;
        OpRoutine routine;
        // Only the first character is read, and one other than +, - or * divides, so a new
        // operator needs its own case in arithmetic().
        const char* op;
    } kOpRoutines[] = {
        {"STO", BuildFns::STO, ""},  {"ST+", BuildFns::STO, "+"}, {"ST-", BuildFns::STO, "-"},
        {"ST*", BuildFns::STO, "*"}, {"ST/", BuildFns::STO, "/"}, {"RCL", BuildFns::RCL, ""},
        {"RC+", BuildFns::RCL, "+"}, {"RC-", BuildFns::RCL, "-"}, {"RC*", BuildFns::RCL, "*"},
        {"RC/", BuildFns::RCL, "/"},
    };
    for (const auto& r : kOpRoutines) {
        const OpRoutine routine = r.routine;
        const QString op = QString::fromLatin1(r.op);
        table.insert(QString::fromLatin1(r.name),
                     Entry{[routine, op](Machine& m, bool execute, int) {
                         return routine(m, execute, op);
                     }});
    }
}

}  // namespace Builtins
