#pragma once

#include "core/Clipboard.h"

// The system clipboard. Program lines go there as plain text for every
// application and, beside it, whole under a format of the calculator's own,
// which only a calculator reads back.
class QtClipboard : public Clipboard {
  public:
    QString text() const override;
    void setText(const QString& text) override;
    std::optional<QString> selection() const override;
    void setProgramLines(const QString& text, const QStringList& lines) override;
    std::optional<QStringList> programLines() const override;
};
