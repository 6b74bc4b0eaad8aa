#pragma once

#include <QString>

// What a screen reader hears of the display: words, never the calculator's
// own codes or its moving run indicator.
namespace DisplayReading {

// The line as it reads: codes 12, 13, 29 and 126 as µ, ∆, ≠ and ∑, as the
// tape prints them, and any other control character (the separators, the run
// indicator) as a blank.
QString readable(const QString& line);

// Heard once while a program runs, in place of the indicator that moves on
// every tick of the run.
QString running();

}  // namespace DisplayReading
