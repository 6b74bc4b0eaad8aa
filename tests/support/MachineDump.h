#pragma once

#include <QString>

class Machine;
struct WorkbenchSettings;

// Everything the memory and preferences files can touch, as text (with the
// identities of the shared records), so a test can say "nothing changed" in
// one comparison and see the difference when something did.
QString dumpMachine(const Machine& m);
// The same with the workbench's settings that the preferences file keeps.
QString dumpMachine(const Machine& m, const WorkbenchSettings& w);
