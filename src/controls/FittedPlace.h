#pragma once

#include <QRect>

#include <functional>
#include <optional>

class QWidget;

// The place and size that a fit for the screen at hand gave a window (moved
// inside a smaller screen, made smaller for it), which the window does not
// keep as the user's own: moved up on a small screen, it comes back at the
// user's place on a larger one. Place and size stand apart: a fit that moved
// the window only leaves its size the user's. Every other move or resize (a
// drag, the window manager, a command) is the user's.
class FittedPlace {
  public:
    // Runs fit, which gives window the geometry asked for, or what its
    // screen makes of it: that is the fit's where it differs.
    void fit(QWidget& window, const QRect& asked, const std::function<void()>& fit);
    // Whether window stands where the last fit left it, or is being fitted:
    // its place, reported now or when it shows, is not the user's.
    bool movedByFit(const QWidget& window) const;
    // The same for its size.
    bool sizedByFit(const QWidget& window) const;

  private:
    bool fitting_ = false;
    std::optional<QPoint> placeLeft_;
    std::optional<QSize> sizeLeft_;
};
