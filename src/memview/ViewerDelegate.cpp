#include "memview/ViewerDelegate.h"

#include <QPainter>

ViewerDelegate::ViewerDelegate(int boldRole, Background background, QObject* parent)
    : QStyledItemDelegate(parent), boldRole_(boldRole), background_(std::move(background)) {}

void ViewerDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    painter->save();
    if (background_) background_(painter, option, index);
    if (grid_.isValid()) {
        painter->setPen(grid_);
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    QFont font = option.font;
    font.setBold(index.data(boldRole_).toBool());
    painter->setFont(font);
    painter->setPen(Qt::black);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect area = option.rect.adjusted(3, 0, -3, 0);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
    painter->restore();
}

QSize ViewerDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QFont font = option.font;
    font.setBold(index.data(boldRole_).toBool());
    return {QFontMetrics(font).horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 6,
            rowHeight_};
}
