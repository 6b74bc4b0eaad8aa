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
};
