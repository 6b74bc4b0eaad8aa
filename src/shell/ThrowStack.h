#pragma once

#include <QStringList>

// The call stack where an exception was thrown. Every throw of the process
// (ours, the standard library's, Qt's) passes through a hook that keeps the
// return addresses of its stack for the last few exceptions; the handler of
// an unhandled exception shows the stack of the one it caught, so the
// function that threw heads the list, not the place that caught it.
namespace ThrowStack {

// Inside a catch block: the stack, innermost frame first, where the exception
// being handled was thrown; the stack here when no throw of it was recorded.
QStringList ofCurrentException();

// The call stack here, innermost frame first (this function left out).
QStringList here();

}  // namespace ThrowStack
