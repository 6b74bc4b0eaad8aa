#include "controls/ElidedField.h"

#include "controls/ElidedFieldAccessible.h"
#include "controls/ElidedTip.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

// A line edit keeps this much room each side of its text.
constexpr int kHorizontalMargin = 2;

// What the line edit needs beside the text's own advance: the overhang of
// the font's outer glyphs and the caret's pixel.
int besideText(const QFontMetrics& fm) {
    return std::max(0, -fm.minLeftBearing()) + std::max(0, -fm.minRightBearing()) + 1;
}

// The fields of this class alone: a class built on it (the viewer's ALPHA
// field) gives its own object.
QAccessibleInterface* elidedFieldFactory(const QString&, QObject* object) {
    if (object && object->metaObject() == &ElidedField::staticMetaObject)
        return new ElidedFieldAccessible(static_cast<ElidedField*>(object));
    return nullptr;
}

}  // namespace

ElidedField::ElidedField(QWidget* parent) : QLineEdit(parent) {
    static const bool accessible = (QAccessible::installFactory(elidedFieldFactory), true);
    (void)accessible;
    setReadOnly(true);
}

QRect ElidedField::lineRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect r = style()
                        ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                        .marginsRemoved(textMargins());
    return r.adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

bool ElidedField::fits(const QString& text, const QFont& font) const {
    const QFontMetrics fm(font);
    const int needed = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + besideText(fm);
    return needed <= lineRect().width();
}

QString ElidedField::shownText() const {
    if (fits(text(), font())) return text();
    // Drawn from the line's left end, as the line edit draws a text that
    // fits, up to the overhang of the font's last glyphs and a pixel short of
    // its right end.
    const QFontMetrics fm = fontMetrics();
    const int room = lineRect().width() - std::max(0, -fm.minRightBearing()) - 1;
    return fm.elidedText(text(), Qt::ElideRight, std::max(0, room));
}

QString ElidedField::shownToolTip() const {
    return ElidedTip::text(text(), isElided(), toolTip());
}

bool ElidedField::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        ElidedTip::show(event, this, shownToolTip());
        return true;
    }
    return QLineEdit::event(event);
}

void ElidedField::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    if (shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The field's frame and background as the line edit draws them, then the
    // elided line where it would draw its text.
    QPainter p(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
    const QRect line = lineRect();
    p.setClipRect(line);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // Placed as the line edit places a text that fits.
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    const Qt::Alignment vertical = align & Qt::AlignVertical_Mask;
    p.drawText(line,
               (align & Qt::AlignHorizontal_Mask) | (vertical ? vertical : Qt::AlignVCenter) |
                   Qt::TextSingleLine,
               shown);
}
