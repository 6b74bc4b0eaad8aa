#pragma once

#include <QString>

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

    // A program line copied in PRGM mode: other applications get its text,
    // and beside it the line whole, as the program keeps it (its comment
    // after the separator, its number as it was keyed), so that a paste into
    // a program, in this calculator or another, gives back that line whatever
    // marks the calculator has by then. Anything put on the clipboard
    // afterwards replaces both.
    virtual void setProgramLine(const QString& text, const QString& line) = 0;
    // That line while the clipboard still holds it; none for a text from
    // anywhere else.
    virtual std::optional<QString> programLine() const = 0;
};
