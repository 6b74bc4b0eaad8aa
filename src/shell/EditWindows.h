#pragma once

#include <QPointer>

class FaceResources;
class Machine;
class QWidget;
class WAbout;
class WPref;

// The Edit menu's two window commands. Each shows its single-instance window
// (kept in `open` while it is open, made afresh after it closed) modal over
// the application, and returns false: the command goes on to no one else.
// Neither touches the calculator state.
namespace EditWindows {

bool MEditPref(QPointer<WPref>& open, Machine& m, FaceResources& resources, QWidget* parent);
bool MEditAbout(QPointer<WAbout>& open, FaceResources& resources, QWidget* parent);

}  // namespace EditWindows
