#pragma once

// What assistive technology sees of a tab bar: a page tab list whose tabs
// read as page tabs, the current one selected, and focused only while the
// bar has the keyboard. Qt's own tabs call the current tab focused wherever
// the keyboard is and none of them selected, so that a reader hears the
// first page's tab as the focus whatever it works in. A tab's press makes its
// page current and gives the bar the keyboard where a click would. Installed once per process,
// before the first tab bar is read.
namespace TabBarAccessible {

void install();

}  // namespace TabBarAccessible
