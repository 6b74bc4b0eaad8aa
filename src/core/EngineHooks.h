#pragma once

#include <QString>

class Machine;

// What the built-in functions ask of the key engine above them. The engine
// installs its own when it is attached to a machine (Calculator::Attach);
// until then every hook does nothing.
class EngineHooks {
  public:
    virtual ~EngineHooks() = default;
    // PACK performed: the gaps of program memory removed. Returns its code.
    virtual int pack(Machine& /*m*/) { return 0; }
    // The PRGM-mode view of the position before a program's first line.
    virtual QString programTopText(const Machine& /*m*/) { return {}; }
    // Switches the calculator off as the POWER key does.
    virtual void powerOff(Machine& /*m*/) {}
};
