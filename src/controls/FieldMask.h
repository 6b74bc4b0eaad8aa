#pragma once

class QLineEdit;

// A line edit checks typed keys, a paste and an input method's text with its
// validator and refuses what the validator refuses. A text set whole
// (setText()) it mends as the validator says but keeps even when refused; and
// assistive technology's insertions and replacements are made so, by the
// platform's object for the field. A screen reader could thus set "x9" into a
// field that takes three digits, and the window would read it.
namespace FieldMask {

// Refuses every text the field's validator refuses, as typed keys are: the
// field is put back to the last text it took, the change and its put-back
// told as any other. The text the field holds now is kept as it is,
// acceptable or not.
void keep(QLineEdit& field);

}  // namespace FieldMask
