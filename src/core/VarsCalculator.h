#pragma once

#include "core/ErrorCode.h"
#include "core/Flags.h"
#include "core/ModuleClass.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The calculator's state: flags, stack, registers, ALPHA, display register,
// pending instruction, program memory and the program pointer.
struct VarsCalculator {
    std::array<bool, Flags::kCount> Flag{};
    // Register cells: 0 LAST X, 1 X, 2 Y, 3 Z, 4 T.
    std::array<QString, 5> Stack;
    QStringList MREG = QStringList(256);
    QString AlphaReg;
    bool bLift = true;
    int RegStat = 11;
    int errCode = ErrorCode::None;
    QString DispReg;
    QString Sequence;
    bool DownAction = false;
    QString PrevDisp;
    std::vector<ModulePtr> CModules = std::vector<ModulePtr>{std::make_shared<ModuleClass>()};
    int currMod = 0;
    int currPrg = -1;
    int currLine = -1;
    // Where the current overlay stands (General::CurrentOverlay): its index
    // among the overlays of module currOvlMod. Kept by General::SettleOverlay,
    // not by the program pointer.
    int currOvl = 0;
    int currOvlMod = 0;
    QStringList GblLbLTable;

    // Stack indexes.
    static constexpr int L = 0, X = 1, Y = 2, Z = 3, T = 4;

    ModuleClass& userMemory() { return *CModules[0]; }
    const ModuleClass& userMemory() const { return *CModules[0]; }
};
