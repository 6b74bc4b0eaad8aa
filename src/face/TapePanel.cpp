#include "face/TapePanel.h"

#include "core/Machine.h"
#include "printer/model/TapeItemModel.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>

TapePanel::TapePanel(Machine& m, QWidget* parent)
    : QWidget(parent), m_(m), model_(new TapeItemModel(m.tape, this)) {
    setObjectName(QStringLiteral("cPaperTape"));
    setFocusPolicy(Qt::NoFocus);
    advances_.fill(-1);
    list_ = new QTableView(this);
    list_->setObjectName(QStringLiteral("lbTape"));
    list_->setAccessibleName(QStringLiteral("Paper Tape"));
    list_->setModel(model_);
    list_->horizontalHeader()->hide();
    list_->verticalHeader()->hide();
    // Every row is as high as the font: the view never measures a row.
    list_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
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

    // Rows are measured once the font is known (DrawMe), and then as they come.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                if (rightWidth_ >= 0) measure(first, last);
            });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (rightWidth_ < 0) return;
        rightWidth_ = 0;
        measure(0, -1);
    });
    connect(model_, &TapeItemModel::currentRowMoved, this, &TapePanel::follow);
}

void TapePanel::DrawMe() {
    // The font size counts pixels, as the face's own measures do, so the tape
    // keeps its proportion to the face on screens of any resolution.
    QFont font(m_.sim.FontType);
    font.setPixelSize(std::max(6, m_.sim.FontSize));
    if (rightWidth_ < 0 || font != list_->font()) {
        list_->setFont(font);
        advances_.fill(-1);
        list_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 2);
        rightWidth_ = 0;
        measure(0, -1);
    }

    const int margin = int(m_.sim.Scale / 100.0 * 30);
    const int inner = std::max(1, width() - 2 * margin);
    list_->setGeometry(margin, margin, inner, std::max(1, height() - 2 * margin));
    fitColumns();
    follow(m_.tape.currentRow());
}

int TapePanel::textWidth(const QString& text) {
    // The advances of the characters, added up: shaping every row of a long
    // tape would take the better part of a second, and a sum of advances is
    // never narrower than the text drawn (kerning only narrows it).
    int width = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < advances_.size()) {
            if (advances_[code] < 0) advances_[code] = list_->fontMetrics().horizontalAdvance(c);
            width += advances_[code];
        } else {
            width += list_->fontMetrics().horizontalAdvance(c);
        }
    }
    return width;
}

void TapePanel::measure(int first, int last) {
    const TapeModel::Rows& rows = m_.tape.rows();
    if (last < first) {
        first = 0;
        last = int(rows.size()) - 1;
    }
    int widest = rightWidth_;
    for (int row = first; row <= last; ++row)
        widest = std::max(widest, textWidth(rows[size_t(row)].right));
    if (widest == rightWidth_) return;
    rightWidth_ = widest;
    fitColumns();
}

void TapePanel::fitColumns() {
    const int rows =
        list_->width() - 2 * list_->frameWidth() - list_->verticalScrollBar()->sizeHint().width();
    const int padding = 2 * list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 6;
    const int right = std::clamp(rightWidth_ + padding, rows * 40 / 100, rows * 70 / 100);
    list_->setColumnWidth(TapeItemModel::Left, std::max(1, rows - right));
    list_->setColumnWidth(TapeItemModel::Right, std::max(1, right));
}

void TapePanel::follow(int row) {
    if (row >= 0) list_->scrollTo(model_->index(row, TapeItemModel::Left));
}
