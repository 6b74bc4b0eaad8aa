#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

// The editor's three printouts (program, overlay, module) as a plan of what
// goes where on which page, made from what the page's controls show,
// committed or not. The printer widget measures the texts and draws the
// plan; the plan itself needs no window and no printer.
//
// Every printout flows from the top of the printable area (L, T, W, H) in
// one column: titles, headings and bodies wrapped to the width W and 8 units
// apart, code rows in two halves (code left, comment right), overlay keys as
// a picture of the key with its functions and labels beside it. An item that
// would end below the page starts the next page (printer/model/PageFlow).
namespace EditorPrintout {

// What the pages show.
struct ProgramSheet {
    QString name;
    QString description;
    QString instructions;
    std::vector<QStringList> rows;  // {number, code, comment}
};
struct KeySheet {
    QString function, label, shiftFunction, shiftLabel;
};
struct OverlaySheet {
    QString name;
    std::vector<KeySheet> keys;  // key k at index k
};
struct ModuleSheet {
    QString name;
    QString description;
    QStringList programs;
    QStringList overlays;
};

// Whether a page has something to print: a program with a name, a text or
// a line; an overlay with a name and a function on one of its 34 keys; a
// module with a name and a description or an item.
bool hasSomething(const ProgramSheet& sheet);
bool hasSomething(const OverlaySheet& sheet);
bool hasSomething(const ModuleSheet& sheet);

struct Style {
    bool bold = false;
    bool underline = false;
};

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

// The size of the picture of key 0..33 (ENTER, 33, is twice as wide).
QSizeF keyPictureSize(int key);
// The two texts of a key row ("Key XEQ  = ..." and "Key Label = ..."), empty
// when the key has no function in either list.
QStringList keyTexts(const KeySheet& key);

std::vector<Item> program(const ProgramSheet& sheet, const Area& area, const Measure& measure);
std::vector<Item> overlay(const OverlaySheet& sheet, const Area& area, const Measure& measure);
std::vector<Item> module(const ModuleSheet& sheet, const Area& area, const Measure& measure);

// The number of pages a plan fills.
int pageCount(const std::vector<Item>& plan);

}  // namespace EditorPrintout
