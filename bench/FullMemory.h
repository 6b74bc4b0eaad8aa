#pragma once

#include "core/Machine.h"
#include "core/ProgramClass.h"

#include <QString>

#include <algorithm>
#include <memory>

// The user memory as full as a user can make it: programs of up to 50 lines
// (a global label, STO lines and END) appended after what it holds until it
// holds 999 lines in all.
inline void FillProgramMemory(Machine& m) {
    auto& programs = m.calc.userMemory().Prg;
    int lines = 0;
    for (const auto& program : programs)
        lines += int(program->Listing.size());
    for (int p = 1; lines < 999; ++p) {
        auto program = std::make_shared<ProgramClass>();
        const int size = std::min(50, 999 - lines);
        program->Listing.append(QStringLiteral("LBL\"P%1\"").arg(p, 2, 10, QLatin1Char('0')));
        for (int i = 1; i < size - 1; ++i)
            program->Listing.append(QStringLiteral("STO %1").arg(i % 100, 2, 10, QLatin1Char('0')));
        program->Listing.append(QStringLiteral("END"));
        programs.push_back(program);
        lines += size;
    }
}
