/*
 * Paints a combo box with its label shortened to fit, and tells assistive technology when the
 * chosen text changes. The painting, isElided() and the tooltip all rely on elided(), so the
 * tooltip adds the whole text just when the box cuts it.
 */
#include "controls/ElidedPopup.h"

#include "controls/ElidedPopupAccessible.h"
#include "controls/ElidedTip.h"

#include <QEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

ElidedPopup::ElidedPopup(QWidget* parent) : QComboBox(parent) {
    ElidedPopupAccessible::install();
    // The signal carries only the new text, so told_ supplies the old one and is replaced only
    // after the report.
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString& now) {
        ElidedPopupAccessible::choiceChanged(this, told_, now);
        told_ = now;
    });
}

QString ElidedPopup::elided(const QStyleOptionComboBox& option) const {
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The style draws the label a pixel in from each side of the field, after
    // the row's icon when it has one.
    int width = field.width() - 2;
    // With a field 100 wide and an icon 16 wide, 98 - 20 leaves 78 for the text.
    if (!option.currentIcon.isNull()) width -= option.iconSize.width() + 4;
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, std::max(width, 0));
}

QString ElidedPopup::shownText() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return elided(option);
}

QString ElidedPopup::shownToolTip() const {
    return ElidedTip::text(currentText(), isElided(), toolTip());
}

bool ElidedPopup::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        ElidedTip::show(event, this, shownToolTip());
        return true;
    }
    return QComboBox::event(event);
}

void ElidedPopup::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // Only this local option gets the shortened text; the box's current text stays whole.
    option.currentText = elided(option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
