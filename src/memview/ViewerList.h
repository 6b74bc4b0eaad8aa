#pragma once

#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QPointer>

class QHeaderView;
class TableEvents;
class ViewerDelegate;

// One of the memory viewer's one-column lists (stack, registers, flags). Its
// rows are drawn over the viewer's tile (stretched to the whole list and
// shown from each row's corner), with no selection of their own: a left
// click on a row, Return or Space on the current row, or assistive
// technology's press of a row (ViewerRowsAccessible) is a cell click.
// A list may have a heading over its rows, inside its own place: the model's
// header data, which assistive technology reads as the column's description.
class ViewerList : public QListView {
    Q_OBJECT

  public:
    // tile: the picture behind every row; empty: the rows below the last
    // one, which is drawn in the empty colour.
    ViewerList(const QImage& tile, const QColor& empty, QWidget* parent = nullptr);

    void setRowHeight(int pixels);
    int rowHeight() const;
    // The width the list takes beside its rows' texts: the margins around a
    // text and the scroll bar, unless it never shows one.
    int textChrome() const;
    // Thin grid lines between the rows.
    void setGridLines(bool on);
    // Shows text as the heading over the rows; an empty text shows none.
    void setHeading(const QString& text);
    // The heading's header, or null when the list never had one.
    QHeaderView* heading() const { return header_; }

    void setModel(QAbstractItemModel* model) override;

    // A click on the row of index: it becomes the current row, and the
    // list sends cellClicked.
    void clickRow(const QModelIndex& index);

  signals:
    void cellClicked(int row);

  protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles = {}) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A reader is told the current row once the list has the keyboard, and
    // each row the keyboard reaches there.
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;

  private:
    void press(QMouseEvent* event);
    void stretchTile();

    ViewerDelegate* delegate_;
    QImage tile_;
    // The tile stretched to the list's size, made at each resize.
    QPixmap stretched_;
    QHeaderView* header_ = nullptr;
    // What readers are told of the model's rows.
    QPointer<TableEvents> events_;
    // Placing the heading resizes the viewport, which asks to place it again.
    bool placingHeader_ = false;
};
