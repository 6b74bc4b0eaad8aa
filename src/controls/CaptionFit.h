#pragma once

#include <QRect>
#include <QString>

class QAbstractButton;
class QPushButton;

// Captions measured in their control's font and style. The workbench windows
// place their controls at fixed sizes; where the font in use needs more room
// than such a size gives, the control (or its window) grows, and a caption
// that is the user's data is elided rather than cut.
namespace CaptionFit {

// Where the style shows the button's caption: its contents less a push
// button's menu arrow, or beside a check box's or radio button's indicator.
QRect textRect(const QAbstractButton& button);

// Whether the caption stands whole in its rectangle, in the button's font.
bool fits(const QAbstractButton& button);

// The width the button needs to show text whole, with the frame, margins
// and menu arrow its style gives it; popup: with a menu arrow, whether the
// button holds its menu yet or not.
int neededWidth(const QPushButton& button, const QString& text);
int neededWidth(const QPushButton& button, const QString& text, bool popup);

// text as it fits the button's caption rectangle: whole, or elided at its end.
QString elided(const QPushButton& button, const QString& text);

}  // namespace CaptionFit
