#pragma once

#include <QFont>
#include <QHash>
#include <QString>

// What a list's cells show of their texts, worked out once per text, style
// and width rather than at every paint: a text's advance in its cell's font,
// and the text as it shows in a box of a given width (whole, or cut with an
// ellipsis at its end). A changed text or width is simply another entry; a
// change of the list's font drops them all, as does growing past kMostEntries
// (they are worked out again as the paints ask for them).
class ShownTexts {
  public:
    // A cell's font is the list's, bold or italic as the cell asks.
    struct Style {
        bool bold = false;
        bool italic = false;
    };

    // The list's font; a font other than the one held drops every entry.
    void setFont(const QFont& font);
    QFont font(Style style) const;

    // The text's width in whole pixels, enough for it to show whole.
    int advance(const QString& text, Style style);
    QString shown(const QString& text, Style style, int width);

    static constexpr int kMostEntries = 4096;

  private:
    struct Key {
        QString text;
        int width;  // -1 for the advance
        int style;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) {
            return qHashMulti(seed, key.text, key.width, key.style);
        }
    };
    struct Entry {
        int advance = 0;
        QString shown;
    };
    const Entry& entry(const QString& text, Style style, int width);

    QFont font_;
    QHash<Key, Entry> entries_;
};
