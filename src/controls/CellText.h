#pragma once

#include "core/Bounds.h"

#include <QString>

#include <functional>

class QPlainTextEdit;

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
// As flatten, but a lone CR stays: the cell editor of a cell that holds line
// breaks of its own (a script's lines in the code list) shows them, no key
// types one, and an edit there must not join the lines.
QString flattenKeepingReturns(QString text);

// A multi-line field whose text becomes a field of a record line (a comment,
// a script) or a record's text: a separator that anything puts into it (a
// key, a paste, a drop, an input method, the program itself) is taken out
// again at once, as one step with the change that brought it for Undo, the
// caret staying after what it followed. It is taken out before the field's
// other listeners hear of the change when the field is guarded before they
// connect.
void keepSeparatorsOut(QPlainTextEdit* field);

// A multi-line field whose record keeps no more than room() characters of
// its text: what goes beyond is taken out again at once, from the end of
// what came in (the caret stands after it), never half of a character of
// two units, as one step with the change that brought it for Undo; then
// cut(several) is told, several when more than one character went (a paste,
// a drop) rather than a key's. Guard the field before the listeners that
// store its text connect.
void keepWithin(QPlainTextEdit* field, std::function<int()> room,
                std::function<void(bool several)> cut);

// What the user is told when a pasted text did not fit whole: what holds it
// (a cell, a name) keeps length characters.
QString cutMessage(int length = kMaxLength, QStringView what = u"The cell");

}  // namespace CellText
