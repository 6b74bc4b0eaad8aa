#pragma once

#include <QChar>
#include <QString>

// The calculator's character codes that have no character of their own in
// text shown on screen or printed: codes 12, 13, 29 and 126 stand for µ, ∆,
// ≠ and ∑.
namespace ScreenText {

QChar character(QChar c);
// Every such code of text replaced, in place.
QString substituted(QString text);

}  // namespace ScreenText
