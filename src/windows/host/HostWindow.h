#pragma once

#include "controls/FittedPlace.h"

#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class CalculatorFace;
class Machine;
class QLabel;
class QMenuBar;
class QScreen;
struct WorkbenchSettings;

// A window that carries the calculator face at its origin, at the face's size,
// with the face's backdrop picture behind it. The three kinds (WMain, WFloat,
// WBox) differ only in their frame; the normal window also holds the menu bar,
// above the face where the platform puts menu bars into the window. Every host:
// - opens where the last host stood (WorkbenchSettings::WCoord 0 and 1), or at
//   20, 50 when that corner is off screen, and records every move there but
//   those that fit it to the screen at hand (FittedPlace);
// - moves with the pointer when its body (any place no key takes) is dragged:
//   only a press that began on the body drags, never one a key took;
// - never grows beyond the available area of its screen (faceRoom() is the
//   room it leaves the face), and stays inside it when it grows
//   (keepOnScreen) and once the window manager has framed it;
// - shows only the face's own shape when it has no frame, and then its
//   notices (the memory not saved) on the face, above the display, where a
//   framed window shows them in its title;
// - tells when it is minimized (the memory viewer hides then);
// - turns a close request into a request to quit: it closes only while the
//   application is quitting or while the view switch closes it (flag 34).
class HostWindow : public QWidget {
    Q_OBJECT

  public:
    enum class Kind { Main = 0, Float = 1, Box = 2 };

    static constexpr char kTitle[] = "qxztk simulation";
    static constexpr QSize kInitialSize{410, 750};
    // Where the window opens when its kept place is off every screen.
    static constexpr QPoint kDefaultCorner{20, 50};
    static constexpr int kMaxSize = 32000;

    ~HostWindow() override;

    Kind kind() const { return kind_; }

    // Places the face at the origin (below the menu bar) and hands it the
    // keyboard.
    void embed(CalculatorFace* face);
    CalculatorFace* face() const;
    // Sizes the window to the face and the menu bar, if any.
    void fitFace();
    // A short notice to the user in the title's place (the memory not
    // saved); "" for the title again. A window without a frame, whose title
    // nobody sees, also shows it on the face.
    void setNotice(const QString& notice);

    // Takes the menu bar; null when the window has none.
    void setMenuBar(QMenuBar* bar);
    QMenuBar* menuBar() const;
    // Where the face begins: the height the menu bar takes in the window.
    int faceTop() const;

    // The largest face the window can carry on its screen: the screen's
    // available area less the window frame, the menu bar and the width that
    // a window standing beside it takes (beside, its frame included).
    QSize faceRoom(int beside = 0) const;
    // Where the window with its frame runs past the available area of its
    // screen (a face grown at the bottom of the screen), moves it back up and
    // left, never past the area's top or left edge.
    void keepOnScreen();

    // The window frame around the content; an allowance while the frame is
    // not known yet (before the window was first shown: ScreenFit).
    QMargins frameAllowance() const;

    // The backdrop; a window without frame also takes the face's outline as
    // its shape.
    void setBackdrop(QImage picture);
    const QPixmap& backdrop() const { return backdrop_; }

    // The drag origin: where the last plain press on the body was.
    int mx = 0;
    int my = 0;

  signals:
    // A contextual click that no control took, at a global position.
    void contextMenuRequested(const QPoint& globalPos);
    // The window was minimized.
    void minimized();
    // The close box (or the window system) asked the application to end;
    // the window stays open meanwhile.
    void quitRequested();
    // The window moved: the place kept for the next start changed.
    void placeChanged();

  protected:
    // appQuitting answers whether the application is ending.
    // settings keeps the window's place and must outlive it.
    HostWindow(Machine& m, WorkbenchSettings& settings, Kind kind, Qt::WindowFlags flags,
               std::function<bool()> appQuitting);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void Event_Open();
    // The notice on the face: in the bezel above the display, its font as
    // tall as the bezel allows at the face's scale.
    void placeNotice();
    // The pictures drawn anew for the pixel ratio of a new screen.
    void redrawForScreen();
    // The screen the window stands on.
    QScreen* screenOn() const;
    // True keeps the window open.
    bool Event_CancelClose(bool appQuitting);

    Machine& m_;
    WorkbenchSettings& settings_;
    Kind kind_;
    std::function<bool()> appQuitting_;
    QPointer<CalculatorFace> face_;
    QPointer<QMenuBar> bar_;
    QLabel* notice_ = nullptr;
    QPixmap backdrop_;
    // Where keepOnScreen last put it, which is not the user's place.
    FittedPlace fitted_;
    // A press on the body is held: its moves drag the window.
    bool dragging_ = false;
};
