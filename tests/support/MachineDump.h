#pragma once

#include <QString>

class Machine;

// Everything the memory and preferences files can touch, as text (with the
// identities of the shared records), so a test can say "nothing changed" in
// one comparison and see the difference when something did.
QString dumpMachine(const Machine& m);
