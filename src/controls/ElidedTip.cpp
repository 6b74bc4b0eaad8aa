/*
 * Composes and shows the tooltip of a control that may cut its text.
 */
#include "controls/ElidedTip.h"

#include <QHelpEvent>
#include <QToolTip>

namespace ElidedTip {

QString text(const QString& whole, bool elided, const QString& help) {
    if (!elided) return help;
    // Without help the whole text stands alone, with no empty second line.
    return help.isEmpty() ? whole : whole + QLatin1Char('\n') + help;
}

void show(QEvent* event, QWidget* control, const QString& tip) {
    // Hiding clears a tip still showing from before.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, control);
}

}  // namespace ElidedTip
