/*
 * Paints one-line rows and decides when a text has to be cut. Painting and the tooltip both go
 * through shownText(), so a tooltip appears just for rows whose drawn text is elided. The size
 * hint adds the same margins that shownText() takes off, which lets a row of the hinted width show
 * its text whole.
 */
#include "memview/ViewerDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

ViewerDelegate::ViewerDelegate(int boldRole, Background background, QObject* parent)
    : QStyledItemDelegate(parent), boldRole_(boldRole), background_(std::move(background)) {}

void ViewerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    painter->save();
    painter->setClipRect(option.rect, Qt::IntersectClip);
    if (background_) background_(painter, option, index);
    // A default QColor is invalid, so no line is drawn until a colour is set. bottom() is the
    // row's last pixel line, inside the clip.
    if (grid_.isValid())
        painter->fillRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1, grid_);
    // One line from the left, centred in the row, elided at its end: the
    // plain text path, without a layout.
    if (plain_ != option.font) {
        // Fonts and measures are rebuilt only when the view's font changes, not for each row. Bold
        // rows share the plain font's ascent and descent, so their baseline matches.
        plain_ = option.font;
        bold_ = option.font;
        bold_.setBold(true);
        ascent_ = QFontMetrics(plain_).ascent();
        descent_ = QFontMetrics(plain_).descent();
    }
    painter->setFont(index.data(boldRole_).toBool() ? bold_ : plain_);
    painter->setPen(Qt::black);
    const QRect& r = option.rect;
    // With height 16, ascent 11 and descent 3, the baseline lies (16 - 14) / 2 + 11 = 12 pixels
    // below the top.
    const int baseline = r.top() + (r.height() - ascent_ - descent_) / 2 + ascent_;
    painter->drawText(QPoint(r.left() + kTextMargin, baseline), shownText(option, index));
    painter->restore();
}

// Makes its own font rather than using the cached ones, since a tooltip may ask with another font
// than the last one painted.
QString ViewerDelegate::shownText(const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    QFont font = option.font;
    font.setBold(index.data(boldRole_).toBool());
    return QFontMetrics(font).elidedText(text, Qt::ElideRight,
                                         option.rect.width() - 2 * kTextMargin);
}

bool ViewerDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid()) return false;
    const QString text = index.data(Qt::DisplayRole).toString();
    // Returning false leaves the event unhandled by the row.
    if (shownText(option, index) == text) return false;
    QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    return true;
}

QSize ViewerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QFont font = option.font;
    font.setBold(index.data(boldRole_).toBool());
    return {QFontMetrics(font).horizontalAdvance(index.data(Qt::DisplayRole).toString()) +
                2 * kTextMargin,
            rowHeight_};
}
