#pragma once

#include "core/Dialogs.h"
#include "shell/FileIconsByName.h"

#include <memory>

class QFileDialog;
class QWidget;

// Message boxes and file choosers, parented to the window the user works in.
// The first one made also sets how screen readers read every file chooser's
// list of files.
class QtDialogs : public Dialogs {
  public:
    QtDialogs();
    void message(const QString& text) override;
    using Dialogs::ask;
    int ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) override;
    using Dialogs::openFile;
    QString openFile(const QString& caption, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& caption, const QString& filter, const QString& defaultName,
                     const QString& extension) override;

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
};
