#include "controls/FittedPlace.h"

#include <QWidget>

void FittedPlace::fit(QWidget& window, const QRect& asked, const std::function<void()>& fit) {
    fitting_ = true;
    fit();
    fitting_ = false;
    // A fit that changed nothing leaves the window where the user, or an
    // earlier fit, had it.
    if (window.geometry() != asked) left_ = window.geometry();
}

bool FittedPlace::movedByFit(const QWidget& window) const {
    return fitting_ || (left_ && window.geometry().topLeft() == left_->topLeft());
}

bool FittedPlace::sizedByFit(const QWidget& window) const {
    return fitting_ || (left_ && window.size() == left_->size());
}
