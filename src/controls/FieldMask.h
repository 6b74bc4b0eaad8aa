#pragma once

class QLineEdit;
class QString;

// A line edit checks typed keys, a paste and an input method's text with its
// validator and refuses what the validator refuses. A text set whole
// (setText()) it mends as the validator says but keeps even when refused; and
// assistive technology's insertions and replacements are made so, by the
// platform's object for the field. A screen reader could thus set "x9" into a
// field that takes three digits, and the window would read it.
namespace FieldMask {

// Refuses every text the field's validator refuses, as typed keys are: the
// field is put back to the last text it took (putBack()). The text the field
// holds now is kept as it is, acceptable or not.
void keep(QLineEdit& field);

// Puts the field back to text, for a change it refuses, from inside that
// change's textChanged(). The line edit tells assistive technology of a text
// set once its textChanged() is over: put back inside it, the put-back would
// be told before the change it undoes, and a reader would be left with the
// text refused. So the field is put back as soon as the change has been
// told, as the event loop goes on, unless it changed again meanwhile.
void putBack(QLineEdit& field, const QString& text);

}  // namespace FieldMask
