#pragma once

// Qt's own lists, tables and trees (the editor's module lists, the file
// chooser's) count only their cells and headings among their accessible
// children, while the widgets they are made of (the viewport, the header
// view, the scroll bars' holders) name the view as their parent: a reader
// that asks the view for such a widget's place got a warning on the terminal
// ("Fix my children", "invalid child") and no place. Installed, those widgets
// name the view's own parent instead, which places them without a word; the
// views of this application's own (ModelTableAccessible) are left alone.
namespace ItemViewParts {

void install();

}  // namespace ItemViewParts
