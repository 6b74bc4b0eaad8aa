#pragma once

#include "core/Dialogs.h"

class GatedTimers;

// The machine's dialogs: while one is open the machine's timers are held, so
// that nothing of the machine runs inside its event loop. A message raised by
// a timer's action is shown once that action has returned; messages still
// waiting are shown before any other dialog, so they keep their order.
//
// A run that ends with no one there to answer diverts every dialog from then
// on to a stand-in (UnattendedDialogs), messages still waiting included.
class GatedDialogs : public Dialogs {
  public:
    // Both must outlive this object.
    GatedDialogs(Dialogs& dialogs, GatedTimers& gate);

    void message(const QString& text) override;
    using Dialogs::ask;
    int ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) override;
    using Dialogs::openFile;
    QString openFile(const QString& caption, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& caption, const QString& filter, const QString& defaultName,
                     const QString& extension) override;

    // From now on every dialog goes to to (not owned; it must outlive this
    // object) at once, the messages still waiting first.
    void divert(Dialogs& to);

  private:
    void showWaiting();

    Dialogs* dialogs_;
    GatedTimers& gate_;
    bool diverted_ = false;
    QStringList waiting_;
};
