#pragma once

#include <QList>

class MenuTarget;

// Where a menu command goes before the application's own handler: the
// widget with the keyboard focus, its parents up to its window, then the
// front window, each as far as it is a MenuTarget.
namespace MenuRouting {

// The targets in the order a command is offered to them, the focused one
// first; empty when no widget of the application is active.
QList<MenuTarget*> targets();

// The front window when it is a target: its rules then replace the host
// windows' rules. A modal dialog in front counts as the window it was opened
// over; while no window of the application is active, the modal window is
// the front one.
MenuTarget* frontWindow();

// A modal window is open that takes no menu commands itself: a message box,
// a file chooser (Qt's or the platform's), a dialog. The editor, modal too,
// takes them, and blocks nothing here until a box opens over it.
bool modalBlocks();

}  // namespace MenuRouting
