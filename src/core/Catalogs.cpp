#include "core/Catalogs.h"

#include "core/Machine.h"

// Placeholder until label search and catalogs are built.
namespace General {

void GblLBLUpd(Machine& m) {
    m.calc.GblLbLTable.clear();
}

void CatalogBuild(Machine& m, int) {
    m.sim.CurrCatalog.clear();
}

int AvailablePrgMem(const Machine&) {
    return 0;
}

}  // namespace General
