/*
 * Converts module records into rows of text for lists, menus and pop-ups, and reads two of those
 * formats back into indices. Programs and overlays share templates that take a pointer to the
 * ModuleClass member to walk, so both kinds get the same format and order. The writers and readers
 * are pairs: addMenu with addRowItem, and tagOf with tagItem, so a change to one format must be
 * made on both sides. Indices are positions in the vectors passed in, so a row or tag names the
 * right item only while those vectors keep their order.
 */
#include "editor/model/EditorPages.h"

#include "core/Cell.h"
#include "core/ListNumbers.h"
#include "core/ProgramLine.h"

#include <algorithm>

namespace EditorPages {

namespace {

const QLatin1StringView kLabelMark("LBL\"");

// Gives part n of a stored entry, counted from 0, or an empty string when the entry has fewer
// parts, so short entries need no check by the callers.
QString field(const QString& text, int n) {
    return text.section(Cell::kLineSep, n, n);
}

// The decimal number a text begins with; nothing when it begins otherwise.
std::optional<int> leadingNumber(const QString& text) {
    // Nine digits at most keep the value within an int (999999999 fits). The test against 128 is
    // needed because isDigit also accepts decimal digits of other scripts.
    qsizetype digits = 0;
    while (digits < text.size() && digits < 9 && text[digits].isDigit() &&
           text[digits].unicode() < 128)
        ++digits;
    if (digits == 0) return std::nullopt;
    return text.left(digits).toInt();
}

template <typename Item>
std::vector<PopupRow> popup(const std::vector<ModulePtr>& modules,
                            std::vector<Item> ModuleClass::*items) {
    std::vector<PopupRow> rows;
    for (size_t m = 0; m < modules.size(); ++m) {
        const auto& list = (*modules[m]).*items;
        for (size_t i = 0; i < list.size(); ++i)
            rows.push_back({list[i]->Name, tagOf(int(m), int(i))});
    }
    return rows;
}

// The name is filled in by the last arg call, so a name that contains "%1" is kept as it is and
// not taken for a place marker.
template <typename Item>
QStringList addMenu(const std::vector<ModulePtr>& modules, std::vector<Item> ModuleClass::*items,
                    QLatin1StringView kind) {
    QStringList rows;
    for (size_t m = 0; m < modules.size(); ++m) {
        const auto& list = (*modules[m]).*items;
        for (size_t i = 0; i < list.size(); ++i)
            rows << QStringLiteral("(M%1,%2%3)=>%4").arg(m).arg(kind).arg(i).arg(list[i]->Name);
    }
    return rows;
}

template <typename Item>
QStringList names(const std::vector<Item>& items) {
    QStringList list;
    for (const Item& item : items)
        list << item->Name;
    return list;
}

}  // namespace

QString lineNumber(int n) {
    return ListNumbers::written(n);
}

QString shownLines(const QString& stored) {
    QString text = stored;
    // CR LF pairs must go first; replacing single CRs first would turn each pair into two line
    // breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

int numberAfter(int previous, const QString& code) {
    return ListNumbers::startsCount(code) ? 1 : previous + 1;
}

std::vector<QStringList> codeRows(const QStringList& listing) {
    std::vector<QStringList> rows;
    rows.reserve(size_t(listing.size()));
    int number = 0;
    for (const QString& line : listing) {
        // Counting starts from 0, so the first row is 001 with or without a label. A label on the
        // fourth line makes the rows run 001, 002, 003, 001.
        const QString code = field(line, 0);
        number = numberAfter(number, code);
        rows.push_back({lineNumber(number), code, field(line, 1)});
    }
    return rows;
}

std::vector<QStringList> keyRows(const QStringList& asn, int list) {
    // An entry holds four parts: normal function, normal label, shifted function, shifted label.
    // List 0 therefore reads parts 0 and 1, and any other list reads parts 2 and 3.
    const int first = list == 0 ? 0 : 2;
    std::vector<QStringList> rows;
    rows.reserve(size_t(asn.size()));
    for (const QString& entry : asn) {
        const QString function = field(entry, first);
        const QString label = field(entry, first + 1);
        rows.push_back({QString(), function, label.isEmpty() ? function : label});
    }
    return rows;
}

QStringList labelMenu(const std::vector<ModulePtr>& modules, int first, int last) {
    QStringList labels;
    // Both ends are clipped to the modules that exist, so a negative first or a last beyond the
    // end is harmless, and first greater than last gives an empty menu.
    for (int m = std::max(first, 0); m <= last && m < int(modules.size()); ++m) {
        for (const ProgramPtr& program : modules[size_t(m)]->Prg) {
            for (const QString& line : program->Listing) {
                if (line.contains(kLabelMark)) labels << ProgramLine::quoted(line).toString();
            }
        }
    }
    return labels;
}

QStringList programNames(const ModuleClass& module) {
    return names(module.Prg);
}

QStringList overlayNames(const ModuleClass& module) {
    return names(module.Ovl);
}

QStringList addProgramMenu(const std::vector<ModulePtr>& modules) {
    return addMenu(modules, &ModuleClass::Prg, QLatin1StringView("P"));
}

QStringList addOverlayMenu(const std::vector<ModulePtr>& modules) {
    return addMenu(modules, &ModuleClass::Ovl, QLatin1StringView("O"));
}

// For "(M0,P2)=>PAY" and 'P', the head is "(M0,P2)". Its part before the comma is cut after "("
// and then after "M", leaving "0"; the text after the letter is "2)", whose leading number is 2.
// The result is module 0, item 2.
std::optional<ItemAt> addRowItem(const QString& row, QChar letter) {
    const QString head = row.section(QStringLiteral("=>"), 0, 0);
    const QString moduleText = head.section(QLatin1Char(','), 0, 0)
                                   .section(QLatin1Char('('), 1)
                                   .section(QLatin1Char('M'), 1);
    const int at = int(head.indexOf(letter));
    const std::optional<int> module = leadingNumber(moduleText);
    const std::optional<int> item = at < 0 ? std::nullopt : leadingNumber(head.mid(at + 1));
    if (!module || !item) return std::nullopt;
    return ItemAt{*module, *item};
}

std::vector<PopupRow> programPopup(const std::vector<ModulePtr>& modules) {
    return popup(modules, &ModuleClass::Prg);
}

std::vector<PopupRow> overlayPopup(const std::vector<ModulePtr>& modules) {
    return popup(modules, &ModuleClass::Ovl);
}

// Rows start at module 1, so row r stands for module r + 1; the tag, not the row number, must be
// used to find the module.
std::vector<PopupRow> modulePopup(const std::vector<ModulePtr>& modules) {
    std::vector<PopupRow> rows;
    for (size_t m = 1; m < modules.size(); ++m)
        rows.push_back({modules[m]->Name, tagOf(int(m))});
    return rows;
}

// Item 2 of module 0 becomes "0@2", module 3 alone becomes "3", and a negative module gives the
// empty tag.
QString tagOf(int module, int item) {
    if (module < 0) return {};
    if (item < 0) return QString::number(module);
    return QString::number(module) + QLatin1Char('@') + QString::number(item);
}

// An empty tag splits into one empty part, which fails as a number and so yields nothing. A
// negative item is refused only when an "@" part was given, since a bare module tag leaves item at
// its default of -1.
std::optional<ItemAt> tagItem(const QString& tag) {
    const QStringList parts = tag.split(QLatin1Char('@'));
    if (parts.size() > 2) return std::nullopt;
    bool moduleOk = false;
    bool itemOk = true;
    ItemAt at;
    at.module = parts[0].toInt(&moduleOk);
    if (parts.size() == 2) at.item = parts[1].toInt(&itemOk);
    if (!moduleOk || !itemOk || at.module < 0 || (parts.size() == 2 && at.item < 0))
        return std::nullopt;
    return at;
}

int rowOf(const std::vector<PopupRow>& rows, const QString& tag) {
    if (tag.isEmpty()) return -1;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].tag == tag) return int(r);
    return -1;
}

}  // namespace EditorPages
