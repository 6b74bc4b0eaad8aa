#pragma once

#include "printer/model/PageFlow.h"

#include <QRectF>
#include <QString>

#include <vector>

// A printout as a plan of what goes where on which page: texts, rules and
// key pictures placed in the printable area. The plan needs no printer and
// no window; the printer widget measures the texts through Measure and draws
// the plan page by page. The editor's printouts and the printed report of the
// calculator state are both made so.
namespace Printout {

struct Style {
    bool bold = false;
    bool underline = false;
};

inline constexpr Style kBold{true, false};
inline constexpr Style kHeading{true, true};

// The printout's font (Verdana, 12) as the printer measures it.
class Measure {
  public:
    virtual ~Measure() = default;
    // The width of a text on one line.
    virtual double width(const QString& text, Style style) const = 0;
    // The height of a text wrapped to a width; a width of 0 breaks only at
    // its line ends.
    virtual double height(const QString& text, Style style, double wrap) const = 0;
};

// The printable area, in the printout's units.
struct Area {
    double L = 0, T = 0, W = 0, H = 0;
};

struct Item {
    enum class Kind { Text, Line, Key };
    Kind kind = Kind::Text;
    int page = 0;
    // Text: its box, the width 0 for a text not wrapped; Line: from the top
    // left to the top right corner; Key: the picture's place.
    QRectF at;
    QString text;
    Style style;
    int key = -1;  // Key: the calculator key 0..33
};

// The number of pages a plan fills.
int pageCount(const std::vector<Item>& plan);

// Lays items out one under the other from the top of the area, 16 units
// below its top edge on every page and 8 units apart; an item that would end
// below the area starts the next page first (PageFlow).
class Flow {
  public:
    static constexpr double kGap = 16;     // above the first item of a page
    static constexpr double kSpacing = 8;  // below every text

    Flow(const Area& area, const Measure& measure);

    double left() const { return area_.L; }
    double width() const { return area_.W; }
    double half() const { return area_.W / 2; }
    double height(const QString& text, Style style, double wrap) const {
        return measure_.height(text, style, wrap);
    }
    double textWidth(const QString& text, Style style = {}) const {
        return measure_.width(text, style);
    }

    // A text wrapped to the area's width at its left edge.
    void paragraph(const QString& text, Style style = {});

    // Room for h units at the flow's place; answers the top.
    double place(double h) { return flow_.place(h); }
    void advance(double by) { flow_.advance(by); }
    double y() const { return flow_.y(); }

    // Items on the current page.
    void text(const QString& text, Style style, const QRectF& at);
    void line(double y);
    void key(int key, const QRectF& at);

    std::vector<Item> take() { return std::move(items_); }

  private:
    Area area_;
    const Measure& measure_;
    PageFlow flow_;
    std::vector<Item> items_;
};

}  // namespace Printout
