#pragma once

#include <QMargins>
#include <QRect>

#include <functional>

class QScreen;
class QWidget;

// The rules of WindowPlace applied to the workbench's windows, each placed
// by its content's geometry (what setGeometry takes) with the frame the
// window system puts around it. A window that has not shown yet has no frame
// of its own: it is taken to have the frame of a window that shows (the
// calculator's; a window manager draws much the same around every window of
// an application), or kAssumedFrame before any window shows.
namespace ScreenFit {

// A window manager's usual title bar and borders.
inline constexpr QMargins kAssumedFrame{4, 32, 4, 4};

// The frame around window's content: its own once it shows and the window
// system told it, else the one around reference's (when that shows), else
// kAssumedFrame. None for a window without frame.
QMargins frameOf(const QWidget& window, const QWidget* reference = nullptr);

// The screen that holds the point, else the main screen; null only while
// the application has no screen at all.
QScreen* screenAt(const QPoint& point);

// The room for a window's content on the area: the area less the frame.
QSize room(const QRect& area, const QMargins& frame);

// size, made no larger than the room window's content has on screen (its
// frame as frameOf(window, reference) gives it) and no smaller than the
// window's minimum size (all the room there is, without a screen).
QSize fitted(const QWidget& window, QSize size, const QScreen* screen,
             const QWidget* reference = nullptr);

// Gives window the content geometry `content`, moved where its frame lies
// inside the available area of the screen under the content's top left
// corner. The size is the caller's: bound it with room() first where the
// window may be smaller.
void moveInside(QWidget& window, const QRect& content, const QWidget* reference = nullptr);

// The window's frame: its content with frameOf(window, reference) around it.
QRect outerOf(const QWidget& window, const QWidget* reference = nullptr);

// Puts window beside anchor's frame on anchor's screen (WindowPlace::beside,
// its left side tried first with leftFirst), its content keeping its size.
// A window that does not show yet is placed with the frame frameOf gives
// it; watched (keepInsideWhenFramed), it puts its own frame there once the
// window system tells it: beside a frameless calculator, whose frame tells
// nothing, as beside a framed one.
void placeBeside(QWidget& window, const QWidget& anchor, bool leftFirst = false);

// Puts window beside anchor again where it stood flush against the frame
// the anchor had before (anchorBefore, as outerOf gave it): the memory
// viewer stays beside the calculator, on its side, as the calculator's
// window grows or shrinks; where the screen has no room left on that side
// the anchor moves over, as far as the two need. A window the user put
// elsewhere stays where it is.
void keepBeside(QWidget& window, QWidget& anchor, const QRect& anchorBefore);

// Centres window's frame over the frame of `over` (on its screen), or on
// the main screen when `over` is null, and moves it inside that screen's
// available area.
void centreOver(QWidget& window, const QWidget* over);

// Centres window's frame over `frame` (a window's frame, or where one will
// stand) and moves it inside the available area of the screen under that
// frame's centre.
void centreOn(QWidget& window, const QRect& frame);

// Centres window over its parent's window (centreOver) whenever it is about
// to show: at its final size, before the window system maps it. Implies
// keepInsideWhenFramed.
void centreWhenShown(QWidget& window);

// Each time window has shown and the window system told its own frame (at
// its first exposure), moves it inside the available area of its screen
// where that frame runs past it: a frame larger than the one it was placed
// with (a resizable window's border, thicker than the calculator's). A
// window placed by its frame (placeBeside) first moves so that its own
// frame stands where that one was placed.
// move, when given, moves the window to the content geometry it is given
// in moveInside's stead (a window that keeps its fits apart: FittedPlace).
void keepInsideWhenFramed(QWidget& window, std::function<void(const QRect& content)> move = {});

}  // namespace ScreenFit
