#pragma once

#include "core/Dialogs.h"

class QWidget;

// Message boxes and file choosers, parented to the window the user works in.
class QtDialogs : public Dialogs {
  public:
    void message(const QString& text) override;
    using Dialogs::ask;
    int ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) override;
    using Dialogs::openFile;
    QString openFile(const QString& caption, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& caption, const QString& filter, const QString& defaultName,
                     const QString& extension) override;
};
