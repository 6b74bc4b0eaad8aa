/*
 * Reads the chosen parts of the machine's state and hands them to a reader, one call per cell. The
 * walk changes nothing in the machine and knows nothing of the output, so the order of calls here
 * is the order of sections for every reader. A part not chosen makes no call at all, not even its
 * begin.
 */
#include "printer/model/StateSections.h"

#include "core/Cell.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "printer/model/ExportChoices.h"

#include <algorithm>

namespace StateSections {

namespace {

void mainRegisters(const Machine& m, const ExportChoices& c, Reader& r) {
    if (!c.main) return;
    const VarsCalculator& calc = m.calc;
    if (c.alpha) r.alpha(calc.AlphaReg);
    // Cell 0 is LAST X, which is left out of this test: chosen alone, it opens no stack section.
    if (c.stack[1] || c.stack[2] || c.stack[3] || c.stack[4]) {
        static const char* const names[] = {"", "X", "Y", "Z", "T"};
        r.stackBegin();
        // Counts down so that T comes first and X last; names is indexed by the same cell number,
        // hence its blank first entry.
        for (int n = VarsCalculator::T; n >= VarsCalculator::X; --n)
            if (c.stack[size_t(n)])
                r.stackRegister(n, QLatin1String(names[n]), calc.Stack[size_t(n)]);
        r.stackEnd();
    }
    if (c.stack[VarsCalculator::L]) r.lastX(calc.Stack[VarsCalculator::L]);
}

void registers(const Machine& m, const ExportChoices& c, Reader& r) {
    if (!c.registers) return;
    r.registersBegin();
    const auto [first, last] = c.registerRange(m);
    // The range includes last. When first is above last, as with 10 to 5, the reader still gets
    // the begin and end calls, with no register between them.
    for (int n = first; n <= last; ++n)
        r.dataRegister(n, m.calc.MREG[n]);
    r.registersEnd();
}

void flags(const Machine& m, const ExportChoices& c, Reader& r) {
    if (!c.flags) return;
    r.flagsBegin();
    const auto [first, last] = c.flagRange();
    for (int n = first; n <= last; ++n)
        r.flag(n, m.flag(n));
    r.flagsEnd();
}

void programs(const Machine& m, const ExportChoices& c, Reader& r) {
    if (!c.programs) return;
    r.programsBegin();
    for (const ProgramPtr& program : m.calc.userMemory().Prg) {
        r.programBegin(*program);
        // Line numbers start again at 0 in each program.
        for (int n = 0; n < program->Listing.size(); ++n)
            r.programLine(n, program->Listing[n]);
        r.programEnd();
    }
}

void userKeys(const Machine& m, const ExportChoices& c, Reader& r) {
    if (!c.user) return;
    r.userBegin();
    const AsnArray& asn = m.sim.USERASN;
    // The assignment array may be null, which counts as no keys. Taking the smaller count keeps
    // the index inside both the array and the assignable keys.
    const int keys = asn ? std::min(int(asn->size()), KeyTable::kAssignable) : 0;
    for (int k = 0; k < keys; ++k)
        r.userKey(KeyTable::key(k).KeyCode, asn->at(k).split(Cell::kLineSep));
    r.userEnd(keys);
}

void tape(const Machine& m, const ExportChoices& c, Reader& r) {
    if (!c.paper) return;
    // The reader is told beforehand whether there are rows, as the tape has no end call.
    r.tapeBegin(m.tape.rows().empty());
    for (const TapeModel::Row& row : m.tape.rows())
        r.tapeRow(row);
}

}  // namespace

void walk(const Machine& m, const ExportChoices& choices, Reader& reader) {
    mainRegisters(m, choices, reader);
    registers(m, choices, reader);
    flags(m, choices, reader);
    programs(m, choices, reader);
    userKeys(m, choices, reader);
    tape(m, choices, reader);
}

}  // namespace StateSections
