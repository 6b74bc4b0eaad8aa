#include "controls/FittedPlace.h"

#include <QWidget>

void FittedPlace::fit(QWidget& window, const QRect& asked, const std::function<void()>& fit) {
    fitting_ = true;
    fit();
    fitting_ = false;
    // A fit that changed nothing leaves the window where the user, or an
    // earlier fit, had it.
    const QRect now = window.geometry();
    if (now.topLeft() != asked.topLeft()) placeLeft_ = now.topLeft();
    if (now.size() != asked.size()) sizeLeft_ = now.size();
}

bool FittedPlace::movedByFit(const QWidget& window) const {
    return fitting_ || (placeLeft_ && window.geometry().topLeft() == *placeLeft_);
}

bool FittedPlace::sizedByFit(const QWidget& window) const {
    return fitting_ || (sizeLeft_ && window.size() == *sizeLeft_);
}
