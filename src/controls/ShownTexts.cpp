/*
 * Measures and elides texts through one lookup, entry(), that advance() and shown() share: a
 * negative width asks for the advance, any other for the elided text, and an entry fills just the
 * one of its two fields that was asked for.
 */
#include "controls/ShownTexts.h"

#include <QFontMetrics>

#include <cmath>

#include <algorithm>

void ShownTexts::setFont(const QFont& font) {
    if (font == font_) return;
    font_ = font;
    entries_.clear();
}

QFont ShownTexts::font(Style style) const {
    QFont f = font_;
    f.setBold(style.bold);
    f.setItalic(style.italic);
    return f;
}

const ShownTexts::Entry& ShownTexts::entry(const QString& text, Style style, int width) {
    // Bold is bit 0 and italic bit 1: bold italic gives 3.
    const Key key{text, width, int(style.bold) | int(style.italic) << 1};
    const auto found = entries_.constFind(key);
    if (found != entries_.cend()) return *found;
    if (entries_.size() >= kMostEntries) entries_.clear();
    const QFont f = font(style);
    Entry e;
    // The advance to the part of a pixel, rounded up: a text given that many
    // pixels shows whole, as the ellipsis decides it.
    if (width < 0)
        e.advance = int(std::ceil(QFontMetricsF(f).horizontalAdvance(text)));
    else
        e.shown = QFontMetrics(f).elidedText(text, Qt::ElideRight, width);
    // The reference points into the hash and holds only until the next insert or clear; both
    // callers copy their field out at once.
    return *entries_.insert(key, std::move(e));
}

int ShownTexts::advance(const QString& text, Style style) {
    return entry(text, style, -1).advance;
}

QString ShownTexts::shown(const QString& text, Style style, int width) {
    // Clamped, since a negative width would be taken for a request for the advance.
    return entry(text, style, std::max(0, width)).shown;
}
