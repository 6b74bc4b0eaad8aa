#include "core/ColdStart.h"

#include "core/BuiltinCatalog.h"
#include "core/Cell.h"
#include "core/CurrentOverlay.h"
#include "core/Machine.h"
#include "core/PromptStates.h"

namespace General {

void Initialize(Machine& m) {
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;

    s.bOFF = false;
    for (QString& cell : c.Stack)
        cell = Cell::zero();
    c.MREG = QStringList(256, Cell::zero());
    for (int i = 0; i < Flags::Printer; ++i)
        c.Flag[size_t(i)] = false;
    c.DispReg = QStringLiteral("0.0000");
    c.AlphaReg.clear();

    auto memory = std::make_shared<ModuleClass>();
    auto overlay = std::make_shared<OverlayClass>();
    overlay->Name = QStringLiteral("Current USER Assignment");
    // The keys keep their assignments, as the user's own: unless a plugged
    // module's overlay is in use, which stays so, the new overlay is the
    // array the keys use, so that it is the current one.
    if (s.USERASN && CurrentOverlay(m).module < 1) overlay->ASN = s.USERASN;
    memory->Ovl.push_back(overlay);
    memory->Name = QStringLiteral("Program Memory");
    c.CModules[0] = memory;

    c.currLine = -1;
    c.currPrg = -1;
    c.currOvl = 0;
    c.currMod = 0;
    c.currOvlMod = 0;
    SettleOverlay(m);
    c.errCode = 0;  // the angle factor follows flags 42 and 43, now clear: DEG

    for (int f : {Flags::PrinterEnable, Flags::DecimalPoint, Flags::Grouping, Flags::Speech,
                  Flags::Digits4, Flags::Fix})
        c.Flag[size_t(f)] = true;

    s.state = PromptStep::None;
    c.RegStat = 11;
    s.bSound = true;
    c.bLift = true;
    s.bLayOut = false;
    s.bOnMode = true;
    s.Scale = 75;
    s.BuildInCatalog = BuiltinCatalog::names();
}

}  // namespace General
