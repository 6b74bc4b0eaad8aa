#pragma once

class QWidget;

// Qt keeps every accessibility interface it hands to assistive technology in
// one cache, until the widget it names goes or someone removes it. An
// interface of no object of its own (a cell of a list or tree, a header
// cell) goes only when the table interface that made it removes it, and
// Qt's tree interface makes a new cell at each request and keeps none: a
// screen reader that walks a tree leaves its cells in the cache after the
// tree and its model have gone, until the application object deletes them.
namespace AccessibleCache {

// Removes every interface that names window, a widget inside it, or a cell
// or header of one of its lists and trees. Called while they all exist
// (before a window's models go), so that none outlives what it names; a
// screen reader that asks again gets new ones.
void removeUnder(const QWidget* window);

}  // namespace AccessibleCache
