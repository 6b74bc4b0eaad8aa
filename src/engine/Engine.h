#pragma once

class Machine;

namespace Calculator {

// Gives a new machine its live engine: the actions of the NULL, run, catalog,
// scroll, typed-key and pause timers, and the engine hooks the built-in
// functions call. Every owner of a Machine (the application, the driver, the
// tests) calls it once after making it.
void Attach(Machine& m);

}  // namespace Calculator
