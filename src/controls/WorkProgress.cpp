#include "controls/WorkProgress.h"

#include <QProgressBar>
#include <QWidget>

#include <algorithm>

namespace {

// Repainting costs little, but a bar painted at every line of a long paste
// would cost more than the lines: while the work does the same thing, the
// bar is painted again no more often than this.
constexpr qint64 kRepaintMs = 50;

}  // namespace

WorkProgress::WorkProgress(QWidget* over, int afterMs) : over_(over), afterMs_(afterMs) {
    clock_.start();
}

WorkProgress::~WorkProgress() {
    delete bar_.data();
}

void WorkProgress::step(const QString& what, qint64 done, qint64 total) {
    if (!over_ || !over_->isVisible() || total <= 0) return;
    if (done >= total) {
        delete bar_.data();
        return;
    }
    const qint64 now = clock_.elapsed();
    if (!bar_) {
        if (now < afterMs_) return;
        bar_ = new QProgressBar(over_);
        bar_->setRange(0, 100);
        bar_->setTextVisible(true);
        // Across the middle, wide enough for what it says.
        const int height = bar_->sizeHint().height();
        const int wide = bar_->fontMetrics().horizontalAdvance(what + QStringLiteral(" 100%")) * 2;
        const int width = std::min(over_->width() - 20, std::max(wide, over_->width() / 2));
        bar_->setGeometry((over_->width() - width) / 2, (over_->height() - height) / 2, width,
                          height);
        bar_->show();
        bar_->raise();
    } else if (what == what_ && now - shownAt_ < kRepaintMs) {
        return;
    }
    shownAt_ = now;
    what_ = what;
    const int percent = int(std::clamp<qint64>(done * 100 / total, 0, 100));
    bar_->setFormat(what + QStringLiteral(" %p%"));
    bar_->setAccessibleName(what);
    bar_->setValue(percent);
    // No event loop runs until the work is over: the bar is painted now.
    bar_->repaint();
}
