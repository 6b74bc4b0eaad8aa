/*
 * Enters the math functions in the table of built-ins, each under its mnemonic. The routines take
 * the machine and the execute flag, while an entry is called with one more int, so a small lambda
 * adapts each of them.
 */
#include "functions/Builtins.h"
#include "functions/math/MathFns.h"

namespace Builtins {

void addMath(Table& table) {
    using Routine = int (*)(Machine&, bool);
    // The name is the key of the entry and need not resemble the routine: "-" leads to DIFF and
    // "FACT" to FACT. A new function needs a row here to be entered by this loop.
    static const struct {
        const char* name;
        Routine routine;
    } kRoutines[] = {
        {"+", BuildFns::ADD},        {"-", BuildFns::DIFF},      {"*", BuildFns::MULT},
        {"/", BuildFns::DIV},        {"Y^X", BuildFns::YPX},     {"MOD", BuildFns::MODD},
        {"%", BuildFns::PERCENT},    {"%CH", BuildFns::PERCH},   {"1/X", BuildFns::RECIP},
        {"ABS", BuildFns::ABSOLUTE}, {"CHS", BuildFns::CHS},     {"SQRT", BuildFns::SQROOT},
        {"X^2", BuildFns::XSQU},     {"SIGN", BuildFns::NSIGN},  {"INT", BuildFns::INTE},
        {"FRC", BuildFns::FRC},      {"RND", BuildFns::NROUND},  {"FACT", BuildFns::FACT},
        {"E^X", BuildFns::EPX},      {"E^X-1", BuildFns::EPX1},  {"10^X", BuildFns::ADLOG},
        {"LN", BuildFns::NLOG},      {"LN1+X", BuildFns::NLOG1}, {"LOG", BuildFns::DLOG},
        {"SIN", BuildFns::SINE},     {"COS", BuildFns::COSINE},  {"TAN", BuildFns::TANGENT},
        {"ASIN", BuildFns::ARCSIN},  {"ACOS", BuildFns::ARCCOS}, {"ATAN", BuildFns::ARCTAN},
        {"D-R", BuildFns::DtoR},     {"R-D", BuildFns::RtoD},    {"P-R", BuildFns::PtoR},
        {"R-P", BuildFns::RtoP},     {"HMS", BuildFns::HMS},     {"HR", BuildFns::HR},
        {"HMS+", BuildFns::HMSADD},  {"HMS-", BuildFns::HMSDIF}, {"DEC", BuildFns::DEC},
        {"OCT", BuildFns::OCT},
    };
    for (const auto& r : kRoutines) {
        const Routine routine = r.routine;
        // The lambda holds its own copy of the function pointer and drops the third argument,
        // which these routines have no use for.
        table.insert(QString::fromLatin1(r.name), Entry{[routine](Machine& m, bool execute, int) {
                         return routine(m, execute);
                     }});
    }
}

}  // namespace Builtins
