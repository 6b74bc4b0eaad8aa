#pragma once

#include "windows/host/HostWindow.h"

#include <QObject>

#include <functional>
#include <memory>

class CalculatorFace;
class FaceResources;
class Machine;
class Timer;
struct WorkbenchSettings;

// The one host window and the one face it carries (VarsSimulator's WApp and
// Calc): opens them at start-up, switches the window kind and refits the
// window to the face after the scale, layout or printer changed (at once when
// asked, and at the machine's change notice of the face's shape).
//
// The switch runs from a single-shot 100 ms timer of its own,
// after the command that asks for it has returned: it closes the host with
// flag 34 set (so that the close starts no quit), opens a host of the new
// kind where the old one stood, builds a new face and fits the window to it.
// The machine state, the tape and a running program live in the machine and
// carry on.
//
// After the start, a switch and a refit the keyboard is the face's, so that
// what the user types and the Edit menu reach the calculator the user sees
// and never a list that happened to have the focus.
class HostManager : public QObject {
    Q_OBJECT

  public:
    // The faces draw with resources; the hosts and faces keep their places
    // and font in settings. Both must outlive this object. appQuitting tells
    // the hosts whether the application is ending.
    HostManager(Machine& m, WorkbenchSettings& settings, FaceResources& resources,
                std::function<bool()> appQuitting);
    ~HostManager() override;

    HostWindow* WApp() const { return host_.get(); }
    CalculatorFace* Calc() const;

    // Start-up: a new WMain with a new face, laid out, fitted and shown.
    void open();
    // Where open() would put the calculator's window now, frame included,
    // as the settings read so far have it: at the place kept (the default
    // corner where that is off every screen), the face at the scale its
    // screen holds, inside the screen. The menu bar and the frame are not
    // known before the window shows: the frame is taken as a usual one, the
    // bar left out. For what shows before the window does (the messages of
    // the start), over the place where the calculator will stand.
    QRect openingFrame() const;
    // Arms the switch to a host of kind W: WMain, WFloat or WBox.
    void SwitchView(HostWindow::Kind W);
    // The switch itself (the timer's action).
    void switchNow(HostWindow::Kind W);
    // After a change of scale, layout or printer: backdrop, layout, size, repaint.
    // Start-up, the switch and refit all draw the face smaller first where the
    // window with its frame and menu bar would not fit on the host's screen
    // beside what stands beside it at the scale set (which stays the user's:
    // FaceLayout::fitScale), and then keep the window inside the screen's
    // available area (a place the window does not keep as the user's).
    void refit();
    // The width a window standing beside the host takes, frame included (the
    // memory viewer), which the fit leaves free; none by default.
    void setBeside(std::function<int()> width) { beside_ = std::move(width); }

  signals:
    // A new host window, before its face is built and before it shows: the
    // place to give it its menu bar and commands (the face is fitted to the
    // room the bar leaves).
    void hostCreated(HostWindow* host);
    // A new host window stands (start-up and every switch), its face laid out.
    void hostOpened(HostWindow* host);
    // The host was fitted anew to its face; frameBefore is the frame it had
    // (ScreenFit::outerOf), for a window that stands beside it.
    void refitted(const QRect& frameBefore);

  private:
    std::unique_ptr<HostWindow> makeHost(HostWindow::Kind W);
    // Builds a new face in the current host: layout, size, backdrop, embed.
    void newFace();
    // A start's menu bar takes the height the last start measured, so that
    // it measures no text before the window is on screen.
    void holdBar();
    // The largest scale, up to the setting, that the host's screen holds.
    void fitScale();

    Machine& m_;
    WorkbenchSettings& settings_;
    FaceResources& resources_;
    std::function<bool()> appQuitting_;
    std::unique_ptr<HostWindow> host_;
    std::function<int()> beside_;
    std::unique_ptr<Timer> switch_;
};
