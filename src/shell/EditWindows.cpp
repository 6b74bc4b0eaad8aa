/*
 * Both commands take their window from SingleWindow and hand it to bringUp, which serves a new
 * window and one already open alike.
 */
#include "shell/EditWindows.h"

#include "controls/SingleWindow.h"

#include "shell/WAbout.h"
#include "shell/WPref.h"

namespace EditWindows {

namespace {

void bringUp(QWidget* w) {
    if (w->isVisible()) w->raise();  // a new window opens on top anyway
    w->show();
    // Showing or raising a window need not give it the keyboard.
    w->activateWindow();
}

}  // namespace

bool MEditPref(QPointer<WPref>& open, Machine& m, FaceResources& resources, QWidget* parent) {
    bringUp(SingleWindow::instance(open, m, resources, parent));
    return false;
}

bool MEditAbout(QPointer<WAbout>& open, FaceResources& resources, QWidget* parent) {
    bringUp(SingleWindow::instance(open, resources, parent));
    return false;
}

}  // namespace EditWindows
