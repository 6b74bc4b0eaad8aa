#include "face/TapePanel.h"

#include "core/Machine.h"
#include "printer/model/TapeModel.h"

#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>

TapePanel::TapePanel(Machine& m, QWidget* parent) : QWidget(parent), m_(m) {
    setObjectName(QStringLiteral("cPaperTape"));
    setFocusPolicy(Qt::NoFocus);
    list_ = new QTableWidget(0, 2, this);
    list_->setObjectName(QStringLiteral("lbTape"));
    list_->horizontalHeader()->hide();
    list_->verticalHeader()->hide();
    list_->setShowGrid(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFocusPolicy(Qt::ClickFocus);
    list_->setWordWrap(false);
    // A steady scroll bar keeps the columns' widths steady.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Paper: pale yellow rows, every other one a little deeper.
    QPalette paper = list_->palette();
    paper.setColor(QPalette::Base, QColor(0xff, 0xff, 0xb4));
    paper.setColor(QPalette::AlternateBase, QColor(0xff, 0xff, 0x78));
    paper.setColor(QPalette::Text, Qt::black);
    list_->setPalette(paper);
    list_->setAlternatingRowColors(true);

    // The tape outlives this panel: its callbacks must not reach a panel
    // that has gone with its face.
    QPointer<TapePanel> self(this);
    m_.tape.onAppended = [self](int row) {
        if (self) self->addRow(row);
    };
    m_.tape.onReset = [self] {
        if (self) self->reload();
    };
    reload();
}

void TapePanel::DrawMe() {
    // The font size counts pixels, as the face's own measures do, so the tape
    // keeps its proportion to the face on screens of any resolution.
    QFont font(m_.sim.FontType);
    font.setPixelSize(std::max(6, m_.sim.FontSize));
    list_->setFont(font);
    list_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 2);

    const int margin = int(m_.sim.Scale / 100.0 * 30);
    const int inner = std::max(1, width() - 2 * margin);
    list_->setGeometry(margin, margin, inner, std::max(1, height() - 2 * margin));
    rightWidth_ = 0;
    for (const TapeModel::Row& r : m_.tape.rows())
        rightWidth_ = std::max(rightWidth_, list_->fontMetrics().horizontalAdvance(r.right));
    fitColumns();
    list_->scrollToBottom();
}

void TapePanel::fitColumns() {
    const int rows =
        list_->width() - 2 * list_->frameWidth() - list_->verticalScrollBar()->sizeHint().width();
    const int padding = 2 * list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 6;
    const int right = std::clamp(rightWidth_ + padding, rows * 40 / 100, rows * 70 / 100);
    list_->setColumnWidth(0, std::max(1, rows - right));
    list_->setColumnWidth(1, std::max(1, right));
}

void TapePanel::reload() {
    list_->setRowCount(0);
    rightWidth_ = 0;
    for (int row = 0; row < m_.tape.rowCount(); ++row)
        addRow(row);
}

void TapePanel::addRow(int row) {
    const TapeModel::Row& r = m_.tape.rows().at(size_t(row));
    if (list_->rowCount() <= row) list_->setRowCount(row + 1);
    auto* left = new QTableWidgetItem(r.left);
    auto* right = new QTableWidgetItem(r.right);
    left->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    right->setTextAlignment((r.rightLeftAligned ? Qt::AlignLeft : Qt::AlignRight) |
                            Qt::AlignVCenter);
    list_->setItem(row, 0, left);
    list_->setItem(row, 1, right);
    const int needed = list_->fontMetrics().horizontalAdvance(r.right);
    if (needed > rightWidth_) {
        rightWidth_ = needed;
        fitColumns();
    }
    list_->scrollToItem(left);
}
