#pragma once

#include "core/Clipboard.h"

class QtClipboard : public Clipboard {
  public:
    QString text() const override;
    void setText(const QString& text) override;
    std::optional<QString> selection() const override;
};
