#pragma once

#include "printer/model/Printout.h"

#include <vector>

class Machine;
struct ExportChoices;

// The printed report of the calculator state: the chosen parts of it, in
// this order and each only when chosen: the ALPHA register, the stack (T
// down to X, the X line bold), LAST X, a range of data registers, a range of
// user flags, the listing of the user memory's programs (global labels
// bold), the active USER assignments and the paper tape. Section titles are
// bold and underlined. Number cells show as the display shows them, texts
// between double quotes with the calculator's own codes made readable.
namespace StateReport {

// Whether the choices select anything to print: the ALPHA register or a
// stack register while the main registers are chosen, or any other section.
bool hasSomething(const ExportChoices& choices);

std::vector<Printout::Item> plan(const Machine& m, const ExportChoices& choices,
                                 const Printout::Area& area, const Printout::Measure& measure);

}  // namespace StateReport
