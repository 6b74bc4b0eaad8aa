#include "controls/ExpandLB.h"

#include "controls/CellEditorCommands.h"
#include "controls/CellText.h"
#include "controls/ControlFeedback.h"
#include "controls/EditMenu.h"
#include "controls/ExpandLBAccessible.h"
#include "controls/FocusRing.h"
#include "controls/GridModel.h"
#include "controls/TableEvents.h"
#include "core/Machine.h"
#include "face/FaceResources.h"
#include "face/model/FaceAtlas.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolTip>
#include <QValidator>

#include <algorithm>
#include <cmath>

namespace {

// The line edit cuts a typed or composed text that does not fit at its
// limit, maybe inside a character of two UTF-16 units: the half it keeps,
// just before the caret, goes. (A pasted text is cut whole before it gets
// there, CellEditorCommands.)
class WholeCharacters : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        if (pos > 0 && pos <= input.size() && input.at(pos - 1).isHighSurrogate() &&
            (pos == input.size() || !input.at(pos).isLowSurrogate())) {
            input.remove(pos - 1, 1);
            --pos;
        }
        return Acceptable;
    }
};

bool isModifierOnly(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
            return true;
        default:
            return false;
    }
}

// Ctrl+Tab and Ctrl+Shift+Tab: the keys that leave the list, whose Tab and
// Shift+Tab move the cursor cell.
bool leavesList(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) &&
           (e->modifiers() & Qt::ControlModifier);
}

GridCursor::Key keyOf(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Left:
            return GridCursor::Key::Left;
        case Qt::Key_Right:
            return GridCursor::Key::Right;
        case Qt::Key_Down:
            return GridCursor::Key::Down;
        case Qt::Key_Up:
            return GridCursor::Key::Up;
        case Qt::Key_Return:
            return GridCursor::Key::Return;
        case Qt::Key_Enter:
            return GridCursor::Key::Enter;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return GridCursor::Key::Tab;
        default:
            return GridCursor::Key::Other;
    }
}

// Shift+Tab arrives as Backtab.
bool shiftHeld(const QKeyEvent* e) {
    return (e->modifiers() & Qt::ShiftModifier) || e->key() == Qt::Key_Backtab;
}

// A key's label cut out of a face picture, scaled to 50 x 15 shown on a
// screen of pixel ratio `ratio`: cut from the picture drawn at the next whole
// ratio up, so that it is as sharp as the text beside it.
QImage labelPicture(FaceResources& resources, FaceResources::Picture picture, const QRect& from,
                    qreal ratio) {
    ratio = std::max<qreal>(ratio, 1.0);
    const int r = std::clamp(int(std::ceil(ratio - 1e-9)), 1, 4);
    const QSize shown(qRound(50 * ratio), qRound(15 * ratio));
    QImage pic(shown, QImage::Format_ARGB32_Premultiplied);
    pic.fill(Qt::transparent);
    if (!from.isEmpty()) {
        QPainter p(&pic);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), shown), resources.atlas(picture, r),
                    QRect(from.topLeft() * r, from.size() * r));
    }
    pic.setDevicePixelRatio(ratio);
    return pic;
}

bool isKey(int key) {
    return key >= 0 && key <= FaceAtlas::kEnter;
}

// The double-width ENTER key's labels are wider; the list takes their middle.
QRect topSource(int key) {
    if (!isKey(key)) return {};
    if (key == FaceAtlas::kEnter) return QRect(15, 495, 75, 15);
    return FaceAtlas::keyTop(key, false);
}

QRect shiftSource(int key) {
    if (!isKey(key)) return {};
    if (key == FaceAtlas::kEnter) return QRect(20, 660, 80, 20);
    return FaceAtlas::shiftLabel(key, false, false);
}

const QString kSound1 = QStringLiteral("Sound1");
const QString kSound3 = QStringLiteral("Sound3");

}  // namespace

ExpandLB::ExpandLB(Machine& m, FaceResources& resources, const GridSettings& settings,
                   QWidget* parent)
    : QAbstractScrollArea(parent),
      m_(m),
      resources_(resources),
      grid_(new GridModel(1, this)),
      model_(grid_),
      header_(new QHeaderView(Qt::Horizontal, this)),
      editor_(new QLineEdit(viewport())),
      settings_(settings),
      rowHeight_(fontMetrics().height() + 4) {
    ExpandLBAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(resources_.HandCursor());
    // The list takes the keyboard on a click or Tab, never from a pointer
    // passing over it: what the user types stays in the field they typed in.
    // A ring around it shows that it has the keyboard.
    if (parent) focusRing_ = new FocusRing(this);

    header_->setSectionsClickable(false);
    header_->setDefaultSectionSize(100);
    header_->hide();
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        updateScrollBars();
        placeEditor();
        viewport()->update();
    });

    editor_->setObjectName(QStringLiteral("cellEditor"));
    editor_->setFrame(false);
    editor_->setDragEnabled(false);
    editor_->setAcceptDrops(false);
    // Right-clicks reach the list's own menu, whose commands end the edit.
    editor_->setContextMenuPolicy(Qt::NoContextMenu);
    // The line edit's own limit is half of what a program line keeps; each
    // cell's is set as its edit opens (cellLength).
    editor_->setMaxLength(CellText::kMaxLength);
    editor_->setValidator(new WholeCharacters(editor_));
    editor_->hide();
    editor_->installEventFilter(this);
    // Typing and assistive technology's edits of the text (which send no
    // textEdited) alike.
    connect(editor_, &QLineEdit::textChanged, this, &ExpandLB::editorEdited);
    cellCommands_ = std::make_unique<CellEditorCommands>(m_, *editor_);

    connectModel();
    cursor_.colMin = settings_.colMin;
    cursor_.rowMin = settings_.rowMin;
    cursor_.open();
    updateScrollBars();
}

ExpandLB::~ExpandLB() {
    delete focusRing_.data();
    // No reader is told of rows of a list half gone.
    delete events_.data();
    // The own rows go with the widget's children, after this class is gone.
    if (model_) disconnect(model_, nullptr, this, nullptr);
}

void ExpandLB::setModel(QAbstractItemModel* model) {
    closeCellEditor();
    if (model_) disconnect(model_, nullptr, this, nullptr);
    model_ = model ? model : grid_;
    connectModel();
    modelChanged();
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent ev(this, QAccessibleTableModelChangeEvent::ModelReset);
        QAccessible::updateAccessibility(&ev);
    }
}

void ExpandLB::connectModel() {
    QAbstractItemModel* m = model_;
    header_->setModel(m);
    if (m != grid_) connect(m, &QObject::destroyed, this, [this] { setModel(nullptr); });
    connect(m, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) {
        // Rows added below an open edit leave it in place (the tape
        // appends while the list is shown).
        if (isEditing() && first <= editRow_) endCellEdit(EditEnd::RowsChanged);
        updateScrollBars();
        if (first <= scrollPosition() + visibleRows()) viewport()->update();
    });
    connect(m, &QAbstractItemModel::rowsRemoved, this, &ExpandLB::modelChanged);
    connect(m, &QAbstractItemModel::columnsInserted, this, &ExpandLB::modelChanged);
    connect(m, &QAbstractItemModel::columnsRemoved, this, &ExpandLB::modelChanged);
    connect(m, &QAbstractItemModel::modelReset, this, &ExpandLB::modelChanged);
    connect(m, &QAbstractItemModel::layoutChanged, this, &ExpandLB::modelChanged);
    connect(m, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                const int top = scrollPosition();
                if (bottomRight.row() >= top && topLeft.row() <= top + visibleRows())
                    viewport()->update();
            });
    // After the list's own handlers: the cells told read the list as it is.
    delete events_.data();
    events_ = new TableEvents(this, m, {}, [this] { return visibleRows(); });
    events_->setHolding(holding_);
}

void ExpandLB::holdNewRowsWhile(std::function<bool()> holding) {
    holding_ = std::move(holding);
    if (events_) events_->setHolding(holding_);
}

void ExpandLB::tellHeldRows() {
    if (events_) events_->release();
}

void ExpandLB::modelChanged() {
    endCellEdit(EditEnd::RowsChanged);
    shareColumns();
    updateScrollBars();
    viewport()->update();
}

int ExpandLB::ListCount() const {
    return model_->rowCount();
}

int ExpandLB::ColumnCount() const {
    return model_->columnCount();
}

QString ExpandLB::Cell(int row, int column) const {
    return model_->index(row, column).data(Qt::DisplayRole).toString();
}

bool ExpandLB::setCell(int row, int column, const QString& text) {
    return model_->setData(model_->index(row, column), text, Qt::EditRole);
}

GridCursor::Extent ExpandLB::extent() const {
    return {ListCount(), ColumnCount()};
}

GridCursor::Extent ExpandLB::shownExtent() const {
    GridCursor::Extent e = extent();
    while (e.columns > cursor_.colMin + 1 && header_->sectionSize(e.lastColumn()) <= 0)
        --e.columns;
    return e;
}

GridSettings ExpandLB::settings() const {
    GridSettings s = settings_;
    s.colMin = cursor_.colMin;
    s.rowMin = cursor_.rowMin;
    return s;
}

void ExpandLB::setSettings(const GridSettings& settings) {
    settings_ = settings;
    cursor_.colMin = settings.colMin;
    cursor_.rowMin = settings.rowMin;
    viewport()->update();
}

void ExpandLB::setBType(KeyLabels labels) {
    settings_.bType = labels;
    viewport()->update();
}

void ExpandLB::setHeadingVisible(bool visible) {
    header_->setVisible(visible);
    layoutHeader();
}

bool ExpandLB::headingVisible() const {
    return !header_->isHidden();
}

void ExpandLB::setColumnWidths(const QList<int>& widths) {
    for (int c = 0; c < widths.size(); ++c)
        header_->resizeSection(c, std::max(0, widths[c]));
}

void ExpandLB::setSharedColumns(const QList<int>& columns) {
    sharedColumns_ = columns;
    shareColumns();
}

void ExpandLB::shareColumns() {
    QList<int> shared;
    int others = 0;
    for (int c = 0; c < header_->count(); ++c) {
        if (sharedColumns_.contains(c))
            shared << c;
        else
            others += header_->sectionSize(c);
    }
    if (shared.isEmpty()) return;
    const int rest = std::max(0, viewport()->width() - others);
    const int each = rest / int(shared.size());
    // The last of them takes what does not divide evenly.
    for (int i = 0; i < shared.size(); ++i)
        header_->resizeSection(shared[i], i + 1 < shared.size() ? each : rest - each * i);
}

void ExpandLB::setRowHeight(int pixels) {
    rowHeight_ = std::max(1, pixels);
    updateScrollBars();
    placeEditor();
    viewport()->update();
}

int ExpandLB::scrollPosition() const {
    const QScrollBar* v = verticalScrollBar();
    return fromEnd_ ? v->maximum() - v->value() : v->value();
}

void ExpandLB::setScrollPosition(int row) {
    QScrollBar* v = verticalScrollBar();
    v->setValue(fromEnd_ ? v->maximum() - row : row);
}

void ExpandLB::setScrolledFromEnd(bool on) {
    if (on == fromEnd_) return;
    const int top = scrollPosition();
    fromEnd_ = on;
    QScrollBar* v = verticalScrollBar();
    // Its maximum at the top, and the wheel and its arrows moving the rows
    // as before.
    v->setInvertedAppearance(on);
    v->setInvertedControls(!on);
    ExpandLBAccessible::readAsShown(v);
    setScrollPosition(top);
}

int ExpandLB::visibleRows() const {
    return std::max(1, viewport()->height() / rowHeight_);
}

QRect ExpandLB::cellRect(int row, int column) const {
    return QRect(header_->sectionViewportPosition(column), (row - scrollPosition()) * rowHeight_,
                 header_->sectionSize(column), rowHeight_);
}

void ExpandLB::updateScrollBars() {
    const int shown = visibleRows();
    QScrollBar* v = verticalScrollBar();
    const int range = v->maximum();
    v->setRange(0, std::max(0, ListCount() - shown));
    // Counted from the end, the rows in view move with the range, the scroll
    // bar's value standing still.
    if (fromEnd_ && v->maximum() != range) {
        placeEditor();
        viewport()->update();
    }
    v->setPageStep(shown);
    v->setSingleStep(1);
    QScrollBar* h = horizontalScrollBar();
    const int width = viewport()->width();
    h->setRange(0, std::max(0, header_->length() - width));
    h->setPageStep(std::max(1, width));
    h->setSingleStep(20);
}

void ExpandLB::layoutHeader() {
    const int height = header_->isHidden() ? 0 : header_->sizeHint().height();
    setViewportMargins(0, height, 0, 0);
    const QRect inside = contentsRect();
    header_->setGeometry(inside.left(), inside.top(), viewport()->width(), height);
    shareColumns();
    updateScrollBars();
}

void ExpandLB::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutHeader();
    placeEditor();
}

void ExpandLB::scrollContentsBy(int, int) {
    header_->setOffset(horizontalScrollBar()->value());
    placeEditor();
    viewport()->update();
}

void ExpandLB::DrawMe() {
    cursor_.normalise();
    const GridCursor::Extent e = extent();
    if (e.rows > 0 && e.columns > 0) {
        viewport()->update();
        closeCellEditor();
        if (e.hasRow(cursor_.rowSel)) {
            scrollToCursor();
            if (cursor_.SecondClick && !settings_.ReadOnly)
                openCellEditor(cursor_.rowSel, cursor_.colSel);
        }
        notifyAccessibility();
    }
    emit changed();
}

void ExpandLB::scrollToCursor() {
    const int top = scrollPosition();
    const int row = cursor_.rowSel;
    if (row < top)
        setScrollPosition(row);
    else if (row > top + visibleRows() - 1)
        setScrollPosition(row - visibleRows() + 1);
}

void ExpandLB::notifyAccessibility() {
    if (!QAccessible::isActive() || !hasFocus() || !cursor_.placed(extent())) return;
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(this);
    QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
    if (!cells) return;
    QAccessibleEvent ev(this, QAccessible::Focus);
    ev.setChild(table->indexOfChild(cells->cellAt(cursor_.rowSel, cursor_.colSel)));
    QAccessible::updateAccessibility(&ev);
}

QColor ExpandLB::background(int row, int column) const {
    QRgb c = row % 2 == 0 ? settings_.ColorNormal : settings_.ColorAlternate;
    if (cursor_.rowStart <= row && row <= cursor_.rowEnd) c = settings_.ColorSelected;
    if (row == cursor_.rowSel && column == cursor_.colSel) c = settings_.ColorRow;
    return QColor(c);
}

void ExpandLB::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const QRect area = event->rect();
    p.fillRect(area, QColor(settings_.ColorEmpty));
    const GridCursor::Extent e = extent();
    if (e.rows == 0 || e.columns == 0) return;
    const int top = scrollPosition();
    const int first = top + std::max(0, area.top()) / rowHeight_;
    const int last = std::min(e.lastRow(), top + std::max(0, area.bottom()) / rowHeight_);
    for (int r = first; r <= last; ++r) {
        // The cells first, then their texts: a text may run on over an empty
        // neighbour, whose background must not cover it.
        for (int c = 0; c < e.columns; ++c) {
            const QRect cell = cellRect(r, c);
            if (cell.width() <= 0 || !cell.intersects(area)) continue;
            if (c == 0 && settings_.bType != KeyLabels::None)
                p.drawImage(cell.topLeft(), keyPicture(settings_.bType, r));
            else
                p.fillRect(cell, background(r, c));
        }
        for (int c = 0; c < e.columns; ++c) {
            const QModelIndex i = model_->index(r, c);
            const QString text = i.data(Qt::DisplayRole).toString();
            if (text.isEmpty()) continue;
            const QRect box = textBox(r, c);
            if (box.width() <= 0 || !box.intersects(area)) continue;
            p.save();
            p.setClipRect(box.adjusted(-3, 0, 3, 0));
            const ShownTexts::Style style = cellStyle(i);
            p.setFont(shownTexts().font(style));
            p.setPen(Qt::black);
            p.drawText(box, alignment(i) | Qt::TextSingleLine,
                       shownTexts().shown(text, style, box.width()));
            p.restore();
        }
    }
}

int ExpandLB::alignment(const QModelIndex& index) {
    const QVariant a = index.data(Qt::TextAlignmentRole);
    return a.isValid() ? a.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
}

ShownTexts::Style ExpandLB::cellStyle(const QModelIndex& index) {
    return {index.data(GridModel::BoldRole).toBool(), index.data(GridModel::ItalicRole).toBool()};
}

ShownTexts& ExpandLB::shownTexts() const {
    texts_.setFont(font());
    return texts_;
}

QRect ExpandLB::textBox(int row, int column) const {
    QRect box = cellRect(row, column).adjusted(3, 0, -3, 0);
    if (!textsIntoFreeRoom_) return box;
    // A text runs on, the way it reads, into the room its neighbour's text
    // leaves free, a gap short of it (a column of key pictures has none).
    // With no neighbour the way it reads (a quoted text, aligned left, in the
    // last column) it starts early instead, in the room the neighbour behind
    // it leaves, as far as the text needs.
    const QModelIndex own = model_->index(row, column);
    const bool right = alignment(own) & Qt::AlignRight;
    const auto hasText = [this](int c) {
        return extent().hasColumn(c) && (c != 0 || settings_.bType == KeyLabels::None);
    };
    int next = right ? column - 1 : column + 1;
    const bool behind = !hasText(next);
    if (behind) next = right ? column + 1 : column - 1;
    if (!hasText(next)) return box;
    const QModelIndex n = model_->index(row, next);
    const QRect other = cellRect(row, next).adjusted(3, 0, -3, 0);
    const QString text = n.data(Qt::DisplayRole).toString();
    const int used =
        text.isEmpty() ? 0 : std::min(other.width(), shownTexts().advance(text, cellStyle(n)));
    const bool otherRight = alignment(n) & Qt::AlignRight;
    constexpr int gap = 6;
    if (behind) {
        // The neighbour's free room lies on its side towards this text when
        // it reads the same way.
        const int free = otherRight != right ? 0 : other.width() - used - (used ? gap : 0);
        if (free <= 0) return box;
        // Measured as the ellipsis is decided, to the part of a pixel.
        const int over =
            shownTexts().advance(own.data(Qt::DisplayRole).toString(), cellStyle(own)) -
            box.width();
        // The room between the two boxes, the cells' insets, comes with it.
        const int early = std::min(over, free + 6);
        if (early > 0) right ? box.setRight(box.right() + early) : box.setLeft(box.left() - early);
        return box;
    }
    if (right) {
        const int free = otherRight ? 0 : other.width() - used;
        if (free > (used ? gap : 0)) box.setLeft(other.right() + 1 - free + (used ? gap : 0));
    } else {
        const int free = otherRight ? other.width() - used : 0;
        if (free > (used ? gap : 0)) box.setRight(other.left() - 1 + free - (used ? gap : 0));
    }
    return box;
}

bool ExpandLB::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        showCellTip(static_cast<QHelpEvent*>(event));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ExpandLB::showCellTip(QHelpEvent* event) {
    const QPoint pos = event->pos();
    const int row = scrollPosition() + std::max(0, pos.y()) / rowHeight_;
    const GridCursor::Extent e = extent();
    // The text drawn under the pointer, which may have run on beyond its own
    // cell.
    for (int column = 0; pos.y() >= 0 && e.hasRow(row) && column < e.columns; ++column) {
        const QModelIndex i = model_->index(row, column);
        const QString text = i.data(Qt::DisplayRole).toString();
        const QRect box = textBox(row, column);
        const QRect drawn = box.adjusted(-3, 0, 3, 0);
        if (text.isEmpty() || box.width() <= 0 || pos.x() < drawn.left() || pos.x() > drawn.right())
            continue;
        if (shownTexts().shown(text, cellStyle(i), box.width()) != text) {
            QToolTip::showText(event->globalPos(), text, viewport(), drawn);
            return;
        }
    }
    QToolTip::hideText();
    event->ignore();
}

QImage ExpandLB::GetTopKeyPic(int key) const {
    return labelPicture(resources_, FaceResources::Picture::KTop, topSource(key),
                        devicePixelRatioF());
}

QImage ExpandLB::GetShiftKeyPic(int key) const {
    return labelPicture(resources_, FaceResources::Picture::FLabels, shiftSource(key),
                        devicePixelRatioF());
}

QImage ExpandLB::keyPicture(KeyLabels labels, int key) const {
    if (!isKey(key)) return {};
    // Drawn anew for a screen of another pixel ratio.
    if (!qFuzzyCompare(picturesRatio_, devicePixelRatioF())) {
        topPics_ = {};
        shiftPics_ = {};
        picturesRatio_ = devicePixelRatioF();
    }
    const bool top = labels == KeyLabels::Normal;
    QImage& pic = (top ? topPics_ : shiftPics_)[size_t(key)];
    if (pic.isNull()) pic = top ? GetTopKeyPic(key) : GetShiftKeyPic(key);
    return pic;
}

bool ExpandLB::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        delete focusRing_.data();
        if (parentWidget() && !isWindow()) focusRing_ = new FocusRing(this);
    }
    // The standard edit keys are the list's own commands, not the menu's.
    return EditMenu::claimShortcut(event) || QAbstractScrollArea::event(event);
}

bool ExpandLB::focusNextPrevChild(bool) {
    // Tab and Shift+Tab move the cursor cell; Ctrl+Tab leaves the list.
    return false;
}

void ExpandLB::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (isModifierOnly(event->key()) || EditMenu::runKey(*this, event)) return;
    if (leavesList(event)) {
        leave(event);
        return;
    }
    // A character typed on the cursor cell opens its editor, as a second
    // click would, and goes in there: typing over a cell just clicked keeps
    // every key.
    if (typesIntoCell(event)) {
        if (!isEditing()) {
            cursor_.SecondClick = true;
            DrawMe();
        }
        // Keys typed before the editor took the focus follow the first.
        if (isEditing()) {
            QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->text(),
                            event->isAutoRepeat(), event->count());
            QCoreApplication::sendEvent(editor_, &typed);
            return;
        }
    }
    // Every other key is the list's: arrows, Return and Tab move, Enter
    // edits, the rest is swallowed.
    ControlFeedback::click(m_, kSound3);
    cursor_.keyDown(keyOf(event), shiftHeld(event), shownExtent());
    DrawMe();
}

void ExpandLB::leave(const QKeyEvent* event) {
    const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    QAbstractScrollArea::focusNextPrevChild(!back);
}

bool ExpandLB::typesIntoCell(const QKeyEvent* event) const {
    if (settings_.ReadOnly || !cursor_.reachable(shownExtent())) return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier));
}

bool ExpandLB::cellEditorKey(QKeyEvent* event) {
    if (EditMenu::runKey(*this, event)) return true;
    if (isModifierOnly(event->key())) return false;
    if (event->key() == Qt::Key_Escape) {
        // Cancels the edit, as in any cell editor: what was typed over the
        // cell's text must not take its place.
        cursor_.SecondClick = false;
        cancelCellEdit();
        return true;
    }
    if (leavesList(event)) {
        // The edit ends with its text kept, as the focus going elsewhere
        // ends it.
        closeCellEditor();
        leave(event);
        return true;
    }
    ControlFeedback::click(m_, kSound3);
    if (cursor_.cellKeyDown(keyOf(event), shiftHeld(event), shownExtent())) {
        DrawMe();
        return true;
    }
    const QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        const bool point = text == QLatin1String(".") || text == QLatin1String(",");
        ControlFeedback::say(m_, point ? QStringLiteral("point") : text);
    }
    needSave_ = true;
    emit changed();
    return false;
}

bool ExpandLB::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_) return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::ShortcutOverride:
            if (EditMenu::claimShortcut(event)) return true;
            break;
        case QEvent::KeyPress:
            return cellEditorKey(static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonRelease: {
            // The selection's middle-click paste goes in as Ctrl+V's text
            // does, a listing the host makes rows of included.
            auto* mouse = static_cast<QMouseEvent*>(event);
            const std::optional<QString> pasted = cellCommands_->middleClickText(mouse);
            if (!pasted) break;
            editor_->deselect();
            mouse->accept();
            pasteText(*pasted);
            return true;
        }
        case QEvent::FocusOut: {
            // Focus gone elsewhere ends the edit; a menu or another
            // application's window only borrows it.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                closeCellEditor();
            break;
        }
        default:
            break;
    }
    return false;
}

void ExpandLB::mousePressEvent(QMouseEvent* event) {
    cellPressed(event);
}

void ExpandLB::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a second click.
    cellPressed(event);
}

void ExpandLB::cellPressed(QMouseEvent* event) {
    const Qt::MouseButton button = event->button();
    if (button != Qt::LeftButton && button != Qt::RightButton) return;
    // A contextual click leaves the cursor alone; its menu follows.
    if (button == Qt::RightButton) {
        ControlFeedback::click(m_, kSound1);
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int row = scrollPosition() + std::max(0, pos.y()) / rowHeight_;
    int column = header_->logicalIndexAt(pos.x());
    if (column < 0) column = pos.x() < 0 ? 0 : ColumnCount();
    clickCell(row, column, event->modifiers() & Qt::ShiftModifier);
}

void ExpandLB::clickCell(int row, int column, bool shift) {
    ControlFeedback::click(m_, kSound1);
    closeCellEditor();
    cursor_.click(row, column, shift, settings_.ReadOnly, shownExtent());
    if (extent().hasRow(cursor_.rowSel)) emit cellClicked(cursor_.rowSel, cursor_.colSel);
    DrawMe();
}

void ExpandLB::contextMenuEvent(QContextMenuEvent* event) {
    ConstructContextualMenu()->popup(event->globalPos());
    event->accept();
}

void ExpandLB::openCellEditor(int row, int column) {
    const GridCursor::Extent e = extent();
    if (!e.hasRow(row) || !e.hasColumn(column)) return;
    editRow_ = row;
    editColumn_ = column;
    // Bring the whole cell into sight sideways.
    const QRect cell = cellRect(row, column);
    QScrollBar* h = horizontalScrollBar();
    if (cell.right() >= viewport()->width())
        h->setValue(h->value() + cell.right() - viewport()->width() + 1);
    if (cellRect(row, column).left() < 0) h->setValue(h->value() + cellRect(row, column).left());
    editor_->setFont(font());
    // A screen reader names the field it lands in by the cell's column and
    // row, as the list's table names the cell.
    const QString heading = model_->headerData(column, Qt::Horizontal).toString();
    const QString list = accessibleName();
    const QString where = QStringLiteral("row %1").arg(row + 1);
    editor_->setAccessibleName(!heading.isEmpty() ? heading
                               : !list.isEmpty()  ? list
                                                  : QStringLiteral("Cell"));
    editor_->setAccessibleDescription(list.isEmpty() ? where : list + QStringLiteral(", ") + where);
    editOriginal_ = Cell(row, column);
    editKept_ = model_->index(row, column).data(Qt::EditRole).toString();
    needSaveAtOpen_ = needSave_;
    // A text longer than the room (from an earlier build) shows whole.
    editor_->setMaxLength(std::max(cellLength(row, column), int(editOriginal_.size())));
    {
        // The cell's own text is no edit.
        const QSignalBlocker quiet(editor_);
        editor_->setText(editOriginal_);
    }
    editor_->selectAll();
    placeEditor();
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    emit cellGotFocus(row, column);
}

void ExpandLB::placeEditor() {
    if (isEditing()) editor_->setGeometry(cellRect(editRow_, editColumn_));
}

void ExpandLB::closeCellEditor() {
    endCellEdit(EditEnd::Kept);
}

void ExpandLB::cancelCellEdit() {
    endCellEdit(EditEnd::Cancelled);
}

void ExpandLB::endCellEdit(EditEnd end) {
    if (!isEditing()) return;
    const int row = editRow_;
    const int column = editColumn_;
    // Rows that changed under the edit may have moved another cell there.
    // What was typed counts even where the cell shows as before (a number
    // typed with the other mark, which the model shows with its own).
    const bool differs = end != EditEnd::RowsChanged &&
                         (Cell(row, column) != editOriginal_ || editor_->text() != editOriginal_);
    if (end == EditEnd::Cancelled) {
        if (model_->index(row, column).data(Qt::EditRole).toString() != editKept_)
            setCell(row, column, editKept_);
        needSave_ = needSaveAtOpen_;
    }
    editRow_ = editColumn_ = -1;
    if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
    editor_->hide();
    if (end == EditEnd::Cancelled) emit cellEditCancelled(row, column);
    if (end == EditEnd::Kept && differs) emit cellEdited(row, column);
    emit cellLostFocus(row, column);
    if (end == EditEnd::Cancelled) emit changed();
}

void ExpandLB::editorEdited(const QString& text) {
    if (!isEditing()) return;
    needSave_ = true;
    // The typed text is the cell's text at once, for every later reader.
    // A cell's own line breaks (a script's lines) stay; no key types one.
    const bool ownBreaks = editOriginal_.contains(QLatin1Char('\r'));
    model_->setData(model_->index(editRow_, editColumn_),
                    ownBreaks ? CellText::flattenKeepingReturns(text) : CellText::flatten(text),
                    Qt::EditRole);
    emit changed();
}

bool ExpandLB::cutOrCopy(bool cut) {
    if (isEditing())
        return cut ? cellCommands_->MEditCut_Action() : cellCommands_->MEditCopy_Action();
    ControlFeedback::click(m_, kSound3);
    closeCellEditor();
    const GridCursor::Extent e = extent();
    if (cursor_.reachable(e)) {
        // Where Cut takes the rows away, it takes them whole, and so does
        // Copy: what leaves the list is what the clipboard holds.
        const int firstColumn = settings_.RowDelete ? 0 : cursor_.colStart;
        const int lastColumn = settings_.RowDelete ? ColumnCount() - 1 : cursor_.colEnd;
        // What the rows stand for whole, read before Cut empties them.
        const std::optional<QStringList> whole =
            CopiedLines ? CopiedLines(cursor_.rowStart, cursor_.rowEnd) : std::nullopt;
        QStringList lines;
        bool cleared = true;
        for (int r = cursor_.rowStart; r <= cursor_.rowEnd; ++r) {
            if (!e.hasRow(r)) continue;
            QStringList cells;
            for (int c = firstColumn; c <= lastColumn; ++c) {
                if (!e.hasColumn(c)) continue;
                cells << Cell(r, c);
                if (cut && !setCell(r, c, QString())) cleared = false;
            }
            lines << cells.join(QLatin1Char('\t'));
        }
        const QString text = lines.join(QLatin1Char('\n'));
        if (whole)
            m_.clipboard().setProgramLines(text, *whole);
        else
            m_.clipboard().setText(text);
        bool done = true;
        if (cut) {
            if (settings_.RowDelete && cursor_.rowStart >= 0) {
                const int count =
                    std::min(cursor_.rowEnd - cursor_.rowStart + 1, ListCount() - cursor_.rowStart);
                // Rows gone take their cells along.
                if (count > 0 && model_->removeRows(cursor_.rowStart, count)) cleared = true;
            }
            done = cleared;
            if (done)
                needSave_ = true;
            else
                m_.beep().beep();
        }
        if (done)
            ControlFeedback::say(m_, cut ? QStringLiteral("Cut Selection to Clipboard")
                                         : QStringLiteral("Copy Selection to Clipboard"));
    } else if (!cut) {
        ControlFeedback::say(m_, QStringLiteral("Select cell to Copy"));
    }
    if (cut) DrawMe();
    return true;
}

bool ExpandLB::MEditCut_Action() {
    return cutOrCopy(true);
}

bool ExpandLB::MEditCopy_Action() {
    return cutOrCopy(false);
}

bool ExpandLB::MEditPaste_Action() {
    return pasteText(m_.clipboard().text());
}

int ExpandLB::cellLength(int row, int column) const {
    return std::max(CellLength ? CellLength(row, column) : CellText::kMaxLength, 0);
}

bool ExpandLB::pasteText(const QString& clip) {
    if (clip.isEmpty()) {
        ControlFeedback::say(m_, QStringLiteral("Can't Paste: Wrong data type !"));
        return true;
    }
    // The host may take a listing even from the open cell editor (it closes
    // the editor itself); any other text goes in at the editor's caret.
    if (cursor_.pasteTarget(extent()) && PasteText && PasteText(clip)) {
        needSave_ = true;
        ControlFeedback::say(m_, QStringLiteral("Paste"));
    } else if (isEditing()) {
        return cellCommands_->pasteText(clip);
    } else if (cursor_.pasteTarget(extent())) {
        const int row = cursor_.rowSel;
        const int column = cursor_.colSel;
        const int length = cellLength(row, column);
        QString text = CellText::flatten(clip);
        const bool cut = text.size() > length;
        if (cut) text = Bounds::cut(text, length);
        const QString before = Cell(row, column);
        if (setCell(row, column, text)) {
            needSave_ = true;
            ControlFeedback::say(m_, QStringLiteral("Paste"));
            if (cut) m_.dialogs().message(CellText::cutMessage(length));
            // The host takes a pasted text as it takes a typed one, also
            // where the cell shows as before (a number with the other mark).
            if (Cell(row, column) != before || text != before) emit cellEdited(row, column);
        } else {
            m_.beep().beep();
        }
    } else {
        m_.beep().beep();
        ControlFeedback::say(m_, QStringLiteral("Select cell to Paste!"));
    }
    DrawMe();
    return true;
}

bool ExpandLB::MEditClear_Action() {
    if (isEditing()) return cellCommands_->MEditClear_Action();
    ControlFeedback::click(m_, kSound3);
    closeCellEditor();
    if (!cursor_.clearTarget(extent())) {
        ControlFeedback::say(m_, QStringLiteral("Select a cell to clear"));
    } else if (setCell(cursor_.rowSel, cursor_.colSel, QString())) {
        needSave_ = true;
        ControlFeedback::say(m_, QStringLiteral("Clear Cell"));
    } else {
        m_.beep().beep();
    }
    DrawMe();
    return true;
}

bool ExpandLB::MEditSelectAll_Action() {
    if (isEditing()) return cellCommands_->MEditSelectAll_Action();
    ControlFeedback::click(m_, kSound3);
    closeCellEditor();
    if (cursor_.clearTarget(extent())) {
        cursor_.SecondClick = true;
        DrawMe();
        ControlFeedback::say(m_, QStringLiteral("Select all text"));
    } else {
        ControlFeedback::say(m_, QStringLiteral("Select a cell"));
    }
    return true;
}

bool ExpandLB::handleCommand(MenuId item) {
    return EditMenu::runCommand(*this, item);
}

std::optional<bool> ExpandLB::enabled(MenuId item) const {
    if (isEditing()) return cellCommands_->enabled(item);
    const bool placed = cursor_.placed(extent());
    if (item == EditMenu::kCut || item == EditMenu::kCopy || item == EditMenu::kClear)
        return placed;
    if (item == EditMenu::kPaste) return placed && !m_.clipboard().text().isEmpty();
    if (item == EditMenu::kSelectAll)
        return placed && !Cell(cursor_.rowSel, cursor_.colSel).isEmpty();
    return std::nullopt;
}

QMenu* ExpandLB::ConstructContextualMenu() {
    return EditMenu::build(
        this,
        {EditMenu::kCopy, EditMenu::kCut, EditMenu::kPaste, EditMenu::kClear, EditMenu::kSelectAll},
        *this);
}
