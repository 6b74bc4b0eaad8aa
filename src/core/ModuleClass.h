#pragma once

#include "core/OverlayClass.h"
#include "core/ProgramClass.h"

#include <QString>

#include <memory>
#include <vector>

// A module bundles programs and overlays: element 0 of the module list is the
// user memory, the others are application modules plugged in from files.
class ModuleClass {
  public:
    QString Name;
    QString Description;
    std::vector<ProgramPtr> Prg;
    std::vector<OverlayPtr> Ovl;
    QString FilePath;
    bool NeedSave = false;
    int indexPrg = 0;
    int indexOvl = 0;

    int lastPrg() const { return int(Prg.size()) - 1; }
    int lastOvl() const { return int(Ovl.size()) - 1; }
};

using ModulePtr = std::shared_ptr<ModuleClass>;
