#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Draws a row of the memory viewer's lists and tree: the host's background,
// then the text in black, bold where the model's bold role says so, one line
// in the row height the viewer's layout gives. Neither the selection nor the
// focus is drawn: the viewer marks rows by their background alone. A text
// too long for its row ends in "…" and shows itself whole as the row's
// tooltip: a value cut unseen would read as another (-1.2345678E-9).
class ViewerDelegate : public QStyledItemDelegate {
  public:
    using Background =
        std::function<void(QPainter*, const QStyleOptionViewItem&, const QModelIndex&)>;

    // A row's text stands this far from its left edge, and as far from its
    // right.
    static constexpr int kTextMargin = 3;

    // boldRole: the model's role for a bold row.
    ViewerDelegate(int boldRole, Background background, QObject* parent);

    void setRowHeight(int pixels) { rowHeight_ = pixels; }
    int rowHeight() const { return rowHeight_; }
    // Draws a bottom grid line under every row, in this colour.
    void setGridColor(const QColor& colour) { grid_ = colour; }

    // The text a row shows in option's rectangle: its whole text, or its
    // start and "…" when the whole does not fit.
    QString shownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Rows have no help tags of their own, the view's shows; but an elided
    // row shows its whole text.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  private:
    int boldRole_;
    Background background_;
    int rowHeight_ = 16;
    QColor grid_;
    // The fonts of the last row drawn, plain and bold, with their measures.
    mutable QFont plain_;
    mutable QFont bold_;
    mutable int ascent_ = 0;
    mutable int descent_ = 0;
};
