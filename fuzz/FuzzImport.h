#pragma once

// What the import fuzz target checks of one input, shared with the test that
// replays the committed seeds. Any bytes as a text export: the import must
// end, and whatever it reads must leave the machine within its bounds: at
// most 999 registers, ALPHA within 24 characters, exactly 34 USER
// assignments of four fields each, no separator inside a text cell, names and
// assignments of the calculator's characters only, numbers within the range
// of stored numbers, the pointer at the top of user memory, and every count
// and text within what a file keeps (Bounds).

#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/ValueInput.h"
#include "printer/model/TextImport.h"

#include <cmath>

namespace FuzzImport {

namespace detail {

inline bool cleanText(const QString& text) {
    return !text.contains(Cell::kSep) && !text.contains(Cell::kLineSep);
}

// Nothing that would split a record of the text export.
inline bool oneField(const QString& text) {
    return ValueInput::cellText(text) == text;
}

inline bool soundCell(const QString& cell) {
    if (cell.isEmpty()) return true;  // a register grown by the import
    if (cell.toUtf8().size() > Bounds::kCellBytes) return false;
    if (!Cell::isNumber(cell)) return cleanText(Cell::payload(cell));
    const double x = NumberText::read(Cell::payload(cell));
    return std::isfinite(x) && std::fabs(x) <= 9.999999999e99;
}

}  // namespace detail

// False when the import of input broke one of the bounds.
inline bool sound(const QByteArray& input) {
    using detail::cleanText;
    using detail::soundCell;
    const auto records = TextImport::lines(input);
    if (!records) return true;

    Machine m;
    General::Initialize(m);
    TextImport::apply(m, *records);

    const VarsCalculator& c = m.calc;
    if (c.MREG.size() < 256 || c.MREG.size() > TextImport::kMaxRegister + 1) return false;
    if (c.AlphaReg.size() > 24 || !cleanText(c.AlphaReg)) return false;
    for (const QString& cell : c.Stack)
        if (!soundCell(cell)) return false;
    for (const QString& cell : c.MREG)
        if (!soundCell(cell)) return false;
    const AsnArray& asn = m.sim.USERASN;
    if (!asn || asn->size() != 34) return false;
    for (const QString& entry : *asn) {
        if (!entry.isEmpty() && entry.count(Cell::kLineSep) != 3) return false;
        for (const QString& field : entry.split(Cell::kLineSep))
            if (field.size() > Bounds::kName || !detail::oneField(field)) return false;
    }
    const auto& programs = c.userMemory().Prg;
    if (programs.size() > size_t(Bounds::kPrograms)) return false;
    for (const ProgramPtr& p : programs) {
        if (p->Name.size() > Bounds::kName || p->Listing.size() > Bounds::kLines ||
            !detail::oneField(p->Name))
            return false;
        for (const QString& line : p->Listing)
            if (line.size() > Bounds::kLine) return false;
    }
    for (const TapeModel::Row& row : m.tape.rows())
        if (row.left.size() > Bounds::kLine || row.right.size() > Bounds::kLine) return false;
    if (c.currMod != 0 || c.currPrg != -1 || c.currLine != -1) return false;
    if (c.CModules.size() != 1 || c.userMemory().Ovl.empty()) return false;
    return m.tape.rowCount() <= records->size();
}

}  // namespace FuzzImport
