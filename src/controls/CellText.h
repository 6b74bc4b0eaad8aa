#pragma once

#include "core/Bounds.h"

#include <QString>

// A grid cell holds one field of one record line: a Tab or a line break would
// split the line when the record is written out, and QChar(0) and
// QChar(0x80) are the separators of comments and cells. Text that enters a
// cell from the clipboard or the cell editor passes through here.
namespace CellText {

// A cell keeps what a program line or a tape row's column keeps.
inline constexpr int kMaxLength = Bounds::kLine;

// Each line break (CR, LF or CRLF) and each Tab becomes one space; the two
// separators are dropped.
QString flatten(QString text);

// What the user is told when a pasted text did not fit its cell whole.
QString cutMessage();

}  // namespace CellText
