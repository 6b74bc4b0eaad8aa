/*
 * Collects the items of a printout, each stamped with the page the flow is on when it is added.
 */
#include "printer/model/Printout.h"

#include <algorithm>

namespace Printout {

int pageCount(const std::vector<Item>& plan) {
    int pages = 0;
    // Pages count from 0, so the highest page plus one is the count; an empty plan has 0 pages.
    for (const Item& item : plan)
        pages = std::max(pages, item.page + 1);
    return pages;
}

// The measure is kept by reference and must outlive the flow. With T 10 and H 100 the first item
// starts at 26 and the bottom is 110.
Flow::Flow(const Area& area, const Measure& measure)
    : area_(area), measure_(measure), flow_(area.T, area.T + area.H, kGap) {}

void Flow::paragraph(const QString& text, Style style) {
    const double h = height(text, style, width());
    // Placing comes before adding the text, since it may turn the page and the item records the
    // current one.
    const double y = flow_.place(h);
    this->text(text, style, QRectF(left(), y, width(), h));
    flow_.advance(h + kSpacing);
}

void Flow::text(const QString& text, Style style, const QRectF& at) {
    items_.push_back({Item::Kind::Text, flow_.page(), at, text, style, -1});
}

void Flow::line(double y) {
    items_.push_back({Item::Kind::Line,
                      flow_.page(),
                      QRectF(left(), y, width() - left(), 0),
                      QString(),
                      {},
                      -1});
}

void Flow::key(int key, const QRectF& at) {
    items_.push_back({Item::Kind::Key, flow_.page(), at, QString(), {}, key});
}

}  // namespace Printout
