#pragma once

#include <QImage>
#include <QListView>
#include <QPixmap>

class ViewerDelegate;

// One of the memory viewer's one-column lists (stack, registers, flags). Its
// rows are drawn over the viewer's tile (stretched to the whole list and
// shown from each row's corner), with no selection of their own: a left
// click on a row, or Return or Space on the current row, is a cell click.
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
    void resizeEvent(QResizeEvent* event) override;

  private:
    void press(QMouseEvent* event);

    ViewerDelegate* delegate_;
    QImage tile_;
    // The tile stretched to the list's size, made at each resize.
    QPixmap stretched_;
};
