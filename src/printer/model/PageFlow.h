#pragma once

#include <functional>

// The vertical flow of a printout over its pages: items are placed one under
// the other from the top of the printable area, and an item that would end
// below its bottom starts a new page first, so nothing is drawn past the
// page's end. An item taller than a whole page starts at the top of a page
// of its own and is cut there by the printer.
//
// Positions are in the printout's drawing units; the printout draws each item
// at the place it is given, then advances by the item's height and spacing.
class PageFlow {
  public:
    // top and bottom: the printable area's first and last line; gap: the
    // space above the first item of every page.
    PageFlow(double top, double bottom, double gap = 0);

    double y() const { return y_; }
    int page() const { return page_; }
    double top() const { return top_ + gap_; }
    double bottom() const { return bottom_; }

    // Makes room for an item of the given height and answers where its top
    // goes: on a new page when it would end below the bottom and the page
    // already holds something.
    double place(double height);
    // Moves down by the item's height and the spacing below it.
    void advance(double by) { y_ += by; }

    // Called when a page is begun after the first; the printer's page break.
    std::function<void()> onNewPage;

  private:
    double top_;
    double bottom_;
    double gap_;
    double y_;
    int page_ = 0;
};
