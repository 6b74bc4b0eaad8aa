#pragma once

#include "printer/model/Printout.h"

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
// would end below the page starts the next page (Printout::Flow).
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
// module with a name and a description or an item. A program's description
// or instructions field that shows its placeholder holds no text, here and
// in the printout, which prints "None" for it.
bool hasSomething(const ProgramSheet& sheet);
bool hasSomething(const OverlaySheet& sheet);
bool hasSomething(const ModuleSheet& sheet);

using Style = Printout::Style;
using Measure = Printout::Measure;
using Area = Printout::Area;
using Item = Printout::Item;
using Printout::pageCount;

// The size of the picture of key 0..33 (ENTER, 33, is twice as wide).
QSizeF keyPictureSize(int key);
// The two texts of a key row ("Key XEQ  = ..." and "Key Label = ..."), empty
// when the key has no function in either list.
QStringList keyTexts(const KeySheet& key);

std::vector<Item> program(const ProgramSheet& sheet, const Area& area, const Measure& measure);
std::vector<Item> overlay(const OverlaySheet& sheet, const Area& area, const Measure& measure);
std::vector<Item> module(const ModuleSheet& sheet, const Area& area, const Measure& measure);

}  // namespace EditorPrintout
