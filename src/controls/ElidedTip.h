#pragma once

#include <QString>

class QEvent;
class QWidget;

// The tooltip of a control that elides its text (ElidedPopup, ElidedField).
namespace ElidedTip {

// While the text is cut, the whole text and then the help (the tooltip set
// on the control); otherwise the help alone.
QString text(const QString& whole, bool elided, const QString& help);

// Answers a ToolTip event over the control: shows tip, or hides any tooltip
// when it is empty.
void show(QEvent* event, QWidget* control, const QString& tip);

}  // namespace ElidedTip
