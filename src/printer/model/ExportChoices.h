#pragma once

#include <QStringView>

#include <array>
#include <utility>

class Machine;

// What the print and export window lets the user choose: the parts of the
// calculator state that the printed report and the text export put out. The
// window fills it from its check boxes, radio buttons and range fields; the
// report and the export only read it. Each member names the control it
// stands for.
struct ExportChoices {
    bool main = true;   // cbMain: ALPHA, the stack and LAST X at all
    bool alpha = true;  // cbA
    // cbStack(0..4): LAST X, X, Y, Z, T (the stack cells' own order).
    std::array<bool, 5> stack{true, true, true, true, true};
    bool registers = false;    // cbMemory
    bool allRegisters = true;  // rbMemory(0); else registerFrom..registerTo
    int registerFrom = 0;      // efMemFrom
    int registerTo = 0;        // efMemTo
    bool flags = false;        // cbFlag
    bool allFlags = true;      // rbFlag(0); else flagFrom..flagTo
    int flagFrom = 0;          // efFlagFrom
    int flagTo = 29;           // efFlagTo
    bool programs = false;     // cbProgram
    bool user = false;         // cbUser
    bool paper = false;        // cbPaper

    // The window's fresh state: as above, the register range ending at the
    // highest register index.
    static ExportChoices initial(const Machine& m);

    // A range field's value: its text read as a number and made whole, an
    // empty or non-numeric text reading 0, kept within 32 bits.
    static int fieldValue(QStringView text);

    // The registers and user flags to put out, first and last; nothing when
    // first > last (also with no registers at all). A range is bounded by 0
    // and the highest register index, or flag 29.
    std::pair<int, int> registerRange(const Machine& m) const;
    std::pair<int, int> flagRange() const;

    // The window's checks of a range field it leaves, upper being the
    // highest register index or flag 29. They only guide the user: the ranges
    // above are bounded whatever the fields say.
    static bool fromAccepted(int from, int to, int upper) {
        return from >= 0 && to >= from && from <= upper;
    }
    static bool toAccepted(int from, int to, int upper) { return to >= from && to <= upper; }
};
