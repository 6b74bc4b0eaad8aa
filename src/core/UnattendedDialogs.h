#pragma once

#include "core/Dialogs.h"

// The dialogs of a run that is ending with no one there to answer (a signal,
// the end of the desktop session): nothing is shown and nothing waits. A
// message is kept for whoever tells the user later; a question is dismissed; a file chooser is
// cancelled.
class UnattendedDialogs : public Dialogs {
  public:
    void message(const QString& text) override;
    using Dialogs::ask;
    int ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) override;
    using Dialogs::openFile;
    QString openFile(const QString& caption, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& caption, const QString& filter, const QString& defaultName,
                     const QString& extension) override;

    // The messages, in the order they came; taking them empties the list.
    QStringList takeMessages();

  private:
    QStringList messages_;
};
