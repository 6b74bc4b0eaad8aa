#pragma once

class Machine;

namespace General {

// Rebuilds the global label table from every program line of every module.
void GblLBLUpd(Machine& m);
// Fills CurrCatalog with catalog 1, 2 or 3; any other kind leaves it empty.
void CatalogBuild(Machine& m, int kind);
// The free program lines.
int AvailablePrgMem(const Machine& m);

}  // namespace General
