#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The system clipboard's text.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    // The text of the selection a middle-click pastes (X11's primary
    // selection); none where the platform has no such selection.
    virtual std::optional<QString> selection() const { return std::nullopt; }

    // Program lines copied in PRGM mode or from the program editor's code
    // list: other applications get their text, and beside it the lines
    // whole, as the program keeps them (a comment after the separator, a
    // number as it was keyed), so that a paste into a program, in this
    // calculator or another, gives back those lines whatever marks the
    // calculator has by then. Anything put on the clipboard afterwards
    // replaces both.
    virtual void setProgramLines(const QString& text, const QStringList& lines) = 0;
    // Those lines while the clipboard still holds them; none for a text from
    // anywhere else.
    virtual std::optional<QStringList> programLines() const = 0;
};
