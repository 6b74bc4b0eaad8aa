/*
 * Captions are measured through the button's own style and font, so the results follow whatever
 * theme and font are in use. textRect() asks the style for the room a caption has, and fits() and
 * elided() measure text against that room. neededWidth() works the other way, from a text to the
 * width of a whole button. Nothing here changes a button; callers get values to act on.
 */
#include "controls/CaptionFit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// A caption's "&" marks a mnemonic and takes no room.
QString shown(QString text) {
    // A doubled ampersand is parked as \x01 while the single ones go: "A&&B &C" becomes "A\x01B
    // &C", then "A\x01B C", then "A&B C".
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

}  // namespace

namespace CaptionFit {

QRect textRect(const QAbstractButton& button) {
    QStyleOptionButton option;
    // initFrom() fills only the general widget state, so text and features are set by hand.
    option.initFrom(&button);
    option.text = button.text();
    const QStyle* style = button.style();
    if (qobject_cast<const QCheckBox*>(&button))
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
    if (qobject_cast<const QRadioButton*>(&button))
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    const auto* push = qobject_cast<const QPushButton*>(&button);
    if (push && push->menu()) option.features |= QStyleOptionButton::HasMenu;
    QRect r = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    if (push && push->menu())
        r.setRight(r.right() -
                   style->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button));
    return r;
}

bool fits(const QAbstractButton& button) {
    const QFontMetrics fm(button.font());
    const QRect room = textRect(button);
    // horizontalAdvance() would count mnemonic ampersands, hence shown().
    return fm.horizontalAdvance(shown(button.text())) <= room.width() &&
           fm.height() <= room.height();
}

int neededWidth(const QPushButton& button, const QString& text) {
    return neededWidth(button, text, button.menu() != nullptr);
}

int neededWidth(const QPushButton& button, const QString& text, bool popup) {
    // As the button's own size hint measures its caption.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    QSize contents = QFontMetrics(button.font()).size(Qt::TextShowMnemonic, text);
    if (popup) {
        option.features |= QStyleOptionButton::HasMenu;
        // The arrow joins the contents before sizeFromContents(), so the style adds its frame
        // around both.
        contents.rwidth() +=
            button.style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, &button);
    }
    return button.style()
        ->sizeFromContents(QStyle::CT_PushButton, &option, contents, &button)
        .width();
}

QString elided(const QPushButton& button, const QString& text) {
    const QFontMetrics fm(button.font());
    return fm.elidedText(text, Qt::ElideRight, textRect(button).width(), Qt::TextShowMnemonic);
}

}  // namespace CaptionFit
