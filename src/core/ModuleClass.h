#pragma once

#include "core/FileResult.h"
#include "core/OverlayClass.h"
#include "core/ProgramClass.h"

#include <QString>

#include <memory>
#include <vector>

class Machine;
class QIODevice;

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

    // As ProgramClass::ProgramFile, with the programs and overlays embedded.
    // After a successful read or write FilePath names the module's file (own
    // file) or fileItem (embedded; "" for none) and NeedSave is cleared. A
    // read of its own file that fails puts why in fault, when given, rather
    // than show it, for a caller that says more about the module in the same
    // message.
    FileResult ModuleFile(Machine& m, bool save, bool embedded, QIODevice* stream = nullptr,
                          const QString& fileItem = {}, QString* fault = nullptr);
};

using ModulePtr = std::shared_ptr<ModuleClass>;
