/*
 * Tracks the next free vertical position and breaks the page when an item would not fit.
 */
#include "printer/model/PageFlow.h"

PageFlow::PageFlow(double top, double bottom, double gap)
    : top_(top), bottom_(bottom), gap_(gap), y_(top + gap) {}

double PageFlow::place(double height) {
    // Without the second test an item taller than the page would leave an empty page before it.
    if (y_ + height > bottom_ && y_ > top()) {
        ++page_;
        y_ = top();
        if (onNewPage) onNewPage();
    }
    return y_;
}
