/*
 * Packs the user memory: drops programs without lines, removes empty lines and closes each
 * remaining listing with END, while the program pointer follows what it pointed at. PACK previews
 * at the press and does the work at the release, with a message on display. The TPacking timer
 * then takes the message away and lets a waiting program go on.
 */
#include "engine/Pack.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "engine/Display.h"
#include "engine/Run.h"
#include "engine/Speak.h"
#include "printer/model/PrintTape.h"

#include <algorithm>

namespace Calculator {

namespace {

constexpr int kPackingMs = 200;

QString packingCell() {
    return Cell::text(QStringLiteral("PACKING"));
}

bool isEmptyLine(const QString& line) {
    return ProgramLine::instruction(line).isEmpty();
}

bool endsWithEnd(const QStringList& listing) {
    return !listing.isEmpty() && ProgramLine::instruction(listing.last())
                                         .compare(QLatin1String("END"), Qt::CaseInsensitive) == 0;
}

}  // namespace

void PackMemory(Machine& m) {
    VarsCalculator& c = m.calc;
    auto& programs = c.userMemory().Prg;
    const bool inMemory = c.currMod == 0;
    int prgIndex = 0;
    for (auto it = programs.begin(); it != programs.end();) {
        ProgramClass& prg = **it;
        const bool current = inMemory && prgIndex == c.currPrg;
        if (prg.Listing.isEmpty()) {
            it = programs.erase(it);
            // prgIndex counts the kept programs only, so it stays comparable with the shifted
            // pointer. With currPrg 2 and program 1 empty, currPrg becomes 1, and the old program
            // 2 is next met at prgIndex 1.
            if (inMemory && prgIndex < c.currPrg) --c.currPrg;
            if (current) c.currLine = 0;  // the program that followed, from its first line
            continue;
        }
        QStringList& listing = prg.Listing;
        for (int line = 0; line < int(listing.size());) {
            if (!isEmptyLine(listing.at(line))) {
                ++line;
                continue;
            }
            listing.removeAt(line);
            // Only a removal before the pointer shifts it; if the current line itself goes, the
            // pointer names the line that moved up.
            if (current && line < c.currLine) --c.currLine;
        }
        // A program made up of empty lines only is not erased: it ends as a single END.
        if (!endsWithEnd(listing)) listing.append(QStringLiteral("END"));
        // For A, END and an empty line with currLine 2, the removal leaves currLine at 2, and this
        // brings it back to 1, the END.
        if (current) c.currLine = std::min(c.currLine, prg.lastLine());
        ++it;
        ++prgIndex;
    }
    if (!inMemory) return;
    const int last = c.userMemory().lastPrg();
    if (c.currPrg > last) {
        // The current program went and none followed it: the last one.
        c.currPrg = last;
        c.currLine = last < 0 ? -1 : 0;
    }
}

int PACK(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    if (!execute) {
        c.Sequence = QStringLiteral("PACK");
        c.DispReg = Cell::text(c.Sequence);
        if (m.flag(Flags::Program)) ProgramEditing::PrgLineDsp(m, c.Sequence, false);
        Speak(m, QStringLiteral("Packing Memory"), true);
        c.DownAction = false;
        m.setFlag(Flags::Shift, false);
        return 0;
    }

    c.bLift = true;
    s.bNedit = false;
    s.bAedit = false;
    for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
    // The message stands 200 ms; a running program waits meanwhile.
    c.DispReg = packingCell();
    Display(m);
    // Started before the return for an empty memory, so that TPacking_Action resumes a waiting run
    // in that case too.
    PauseRun(m, *s.TPacking, kPackingMs);
    c.DownAction = true;
    if (c.userMemory().Prg.empty()) return 0;  // PACKING stays until the next key

    PackMemory(m);
    General::PrintTape(m, QStringLiteral("PACKING"), false);
    c.Sequence.clear();
    return 0;
}

void TPacking_Action(Machine& m) {
    m.sim.TPacking->stop();
    // The comparison spares whatever else has come on display during the wait; the run is resumed
    // either way.
    if (m.calc.DispReg == packingCell() && !m.calc.userMemory().Prg.empty()) {
        m.calc.DispReg.clear();
        Display(m);
    }
    ResumeRun(m);
}

}  // namespace Calculator
