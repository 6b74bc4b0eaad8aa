#pragma once

#include "editor/model/EditorControls.h"

class FaceResources;
class Machine;
class QWidget;

// Makes the widget of one row of the editor's control table: the platform
// kind or shared control class of the row, with the row's caption or text,
// help tag, text size ("Verdana"), alignment, initial state and the settings
// the row's kind shares (bevels that never take the focus, bordered fields,
// lists with a heading row). The widget carries the control's name as its
// object name and a member's index as its "Index" property, and is visible to
// accessibility under its caption or the text that labels it.
//
// The caller places it (the table's rectangle is in window coordinates) and
// binds its events. The Host row makes no widget (null).
namespace EditorWidgets {

QWidget* make(const EditorControls::Control& c, Machine& m, FaceResources& resources,
              QWidget* parent);

}  // namespace EditorWidgets
