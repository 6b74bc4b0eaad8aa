#include "memview/ViewerList.h"

#include "controls/TableEvents.h"
#include "memview/ViewerDelegate.h"
#include "memview/ViewerRowsAccessible.h"
#include "memview/model/ViewerListModel.h"

#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

ViewerList::ViewerList(const QImage& tile, const QColor& empty, QWidget* parent)
    : QListView(parent), tile_(tile) {
    ViewerRowsAccessible::install();
    delegate_ = new ViewerDelegate(
        ViewerListModel::BoldRole,
        [this](QPainter* p, const QStyleOptionViewItem& option, const QModelIndex&) {
            p->drawPixmap(option.rect, stretched_,
                          QRect(QPoint(0, 0), option.rect.size()).intersected(stretched_.rect()));
        },
        this);
    setItemDelegate(delegate_);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerItem);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, empty);
    setPalette(pal);
}

void ViewerList::setRowHeight(int pixels) {
    if (pixels == delegate_->rowHeight()) return;
    delegate_->setRowHeight(pixels);
    // Every row is as high as the first: the view measures again.
    doItemsLayout();
}

int ViewerList::rowHeight() const {
    return delegate_->rowHeight();
}

int ViewerList::textChrome() const {
    int chrome = 2 * frameWidth() + 2 * ViewerDelegate::kTextMargin;
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        chrome += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    return chrome;
}

void ViewerList::setGridLines(bool on) {
    delegate_->setGridColor(on ? palette().color(QPalette::Base).darker(130) : QColor());
    viewport()->update();
}

void ViewerList::setHeading(const QString& text) {
    if (!header_) {
        header_ = new QHeaderView(Qt::Horizontal, this);
        header_->setObjectName(QStringLiteral("heading"));
        header_->setSectionsClickable(false);
        header_->setHighlightSections(false);
        header_->setSectionResizeMode(QHeaderView::Stretch);
        header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header_->setFocusPolicy(Qt::NoFocus);
        header_->setModel(model());
        // A new font changes the heading's height.
        connect(header_, &QHeaderView::geometriesChanged, this, &ViewerList::updateGeometries);
    }
    if (model()) model()->setHeaderData(0, Qt::Horizontal, text);
    header_->setVisible(!text.isEmpty());
    updateGeometries();
}

void ViewerList::setModel(QAbstractItemModel* model) {
    QListView::setModel(model);
    if (header_) header_->setModel(model);
    delete events_.data();
    if (model) events_ = new TableEvents(this, model);
}

void ViewerList::updateGeometries() {
    if (header_ && !placingHeader_) {
        placingHeader_ = true;
        const int height = header_->isHidden() ? 0 : header_->sizeHint().height();
        setViewportMargins(0, height, 0, 0);
        const QRect rows = viewport()->geometry();
        header_->setGeometry(rows.left(), rows.top() - height, rows.width(), height);
        stretchTile();
        placingHeader_ = false;
    }
    QListView::updateGeometries();
}

void ViewerList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                             const QList<int>&) {
    // Every row has the same height and the rows' places never change: only
    // the changed rows in sight are drawn again (the list view would redraw
    // them all for a run of rows).
    const QRect first = visualRect(topLeft);
    const QRect last = visualRect(bottomRight);
    const QRect shown = viewport()->rect();
    if (first.top() > shown.bottom() || last.bottom() < shown.top()) return;
    viewport()->update(
        QRect(0, first.top(), shown.width(), last.bottom() - first.top() + 1).intersected(shown));
}

void ViewerList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    stretchTile();
}

void ViewerList::stretchTile() {
    const QSize size = viewport()->size();
    if (!tile_.isNull() && !size.isEmpty() && stretched_.size() != size)
        stretched_ =
            QPixmap::fromImage(tile_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void ViewerList::press(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    clickRow(indexAt(event->position().toPoint()));
}

void ViewerList::clickRow(const QModelIndex& index) {
    if (!index.isValid()) return;
    setCurrentIndex(index);
    emit cellClicked(index.row());
}

void ViewerList::mousePressEvent(QMouseEvent* event) {
    press(event);
}

void ViewerList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a click of its own.
    press(event);
}

void ViewerList::mouseMoveEvent(QMouseEvent* event) {
    // No drag selection: the rows are not selectable.
    event->accept();
}

void ViewerList::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void ViewerList::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The list view tells its new current row as the focus while the list
    // has no keyboard too (a press through the tree before the viewer is the
    // active window): the row is told once the keyboard is there.
    QAbstractItemView::currentChanged(current, previous);
    if (!QAccessible::isActive() || !current.isValid() || !hasFocus()) return;
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(ViewerRowsAccessible::rowOf(*this, current));
    QAccessible::updateAccessibility(&event);
}

void ViewerList::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);
    ViewerRowsAccessible::tellFocusedRow(*this);
}

void ViewerList::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (currentIndex().isValid()) emit cellClicked(currentIndex().row());
            event->accept();
            return;
        default:
            QListView::keyPressEvent(event);
    }
}
