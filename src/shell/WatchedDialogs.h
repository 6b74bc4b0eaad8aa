#pragma once

#include "core/Dialogs.h"

#include <functional>
#include <memory>

// The calculator's dialogs as the application sees them: each message,
// question and file chooser is handed on to the platform's, and the
// application is told as one opens and once it has closed, so that no menu
// command acts behind it. A chooser of the platform may be no window of this
// application at all (a desktop portal's), which only this way is seen open.
class WatchedDialogs : public Dialogs {
  public:
    // changed runs as a dialog opens and after it closed.
    WatchedDialogs(std::unique_ptr<Dialogs> dialogs, std::function<void()> changed);

    // A dialog is open (nested ones count each).
    bool open() const { return open_ > 0; }

    void message(const QString& text) override;
    using Dialogs::ask;
    int ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) override;
    using Dialogs::openFile;
    QString openFile(const QString& caption, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& caption, const QString& filter, const QString& defaultName,
                     const QString& extension) override;

  private:
    // Counts the dialog open for as long as it lives.
    class Opened {
      public:
        explicit Opened(WatchedDialogs& d);
        ~Opened();
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;

      private:
        WatchedDialogs& d_;
    };

    std::unique_ptr<Dialogs> dialogs_;
    std::function<void()> changed_;
    int open_ = 0;
};
