#pragma once

#include "core/Dialogs.h"
#include "shell/FileIconsByName.h"

#include <memory>

class QFileDialog;
class QWidget;

// Message boxes and file choosers, each over the window it is about: a
// modal window that stands (a box asked from within it), else the window the
// user works in, else the one the user worked in last that still shows (one
// that has just closed, a box just answered, a file chooser, hands over to
// it while the window system has not activated another), else the
// calculator's. Only before any window shows, or where none does, is a box
// centred on the screen. The first one made also sets how screen readers
// read every file chooser's list of files.
class QtDialogs : public Dialogs {
  public:
    QtDialogs();
    ~QtDialogs() override;
    QtDialogs(const QtDialogs&) = delete;
    QtDialogs& operator=(const QtDialogs&) = delete;

    void message(const QString& text) override;
    using Dialogs::ask;
    int ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) override;
    using Dialogs::openFile;
    QString openFile(const QString& caption, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& caption, const QString& filter, const QString& defaultName,
                     const QString& extension) override;

    // The window a box or a chooser opens over now; null when none shows.
    QWidget* parentWindow() const;

  private:
    // Deletes a chooser after what assistive technology was handed of it:
    // Qt's list of files is a tree, whose cells nothing else removes.
    struct ChooserGone {
        void operator()(QFileDialog* dialog) const;
    };
    using Chooser = std::unique_ptr<QFileDialog, ChooserGone>;

    // A file chooser that never opens a file to list, complete or draw it:
    // Qt's own, not the platform's (which may), with its entries told by
    // their names (FileIconsByName). It lists the folder the user last
    // visited until told another.
    Chooser chooser(const QString& caption, const QString& filter);

    // Outlives every chooser.
    FileIconsByName icons_;
    // The windows the user worked in, the latest first.
    class WindowHistory;
    std::unique_ptr<WindowHistory> history_;
};
