#pragma once

class Machine;

// The printer functions. Each takes the execute flag of the built-in protocol
// (false: the key-press preview; true: perform, or record in PRGM mode) and
// returns 0 or an error code. ADV is always there; the others only while the
// printer is attached.
namespace BuildFns {

// Paper advance, trace mode on and off, short printouts.
int ADV(Machine& m, bool execute);
int PNORM(Machine& m, bool execute);
int PMAN(Machine& m, bool execute);
int PPRA(Machine& m, bool execute);
int PPRSTK(Machine& m, bool execute);
int PPRX(Machine& m, bool execute);

// Status and register reports.
int PPRFLAGS(Machine& m, bool execute);
int PPRREG(Machine& m, bool execute);
int PPRREGX(Machine& m, bool execute);
int PPRSUM(Machine& m, bool execute);
int PPRKEYS(Machine& m, bool execute);

// Program listings; they act in PRGM mode too and are never recorded.
int PLIST(Machine& m, bool execute);
int PPRP(Machine& m, bool execute);

}  // namespace BuildFns
