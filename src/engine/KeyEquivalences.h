#pragma once

#include <QString>

namespace General {

// The short name of a character code: the ASCII abbreviation for the control
// codes 0..31 ("NUL" .. "US"), "SP" for 32, "DEL" for 127, otherwise the
// character itself.
QString KeyText(int code);

}  // namespace General
