#pragma once

#include "core/Clipboard.h"

// The system clipboard. A program line goes there as plain text for every
// application and, beside it, whole under a format of the calculator's own,
// which only a calculator reads back.
class QtClipboard : public Clipboard {
  public:
    QString text() const override;
    void setText(const QString& text) override;
    std::optional<QString> selection() const override;
    void setProgramLine(const QString& text, const QString& line) override;
    std::optional<QString> programLine() const override;
};
