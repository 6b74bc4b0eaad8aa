#pragma once

#include "core/Dialogs.h"
#include "shell/FileIconsByName.h"

#include <QRect>

#include <functional>
#include <memory>

class QFileDialog;
class QWidget;

// Message boxes and file choosers, each over the window it is about: a
// modal window that stands (a box asked from within it), else the window the
// user works in, else the one the user worked in last that still shows (one
// that has just closed, a box just answered, a file chooser, hands over to
// it while the window system has not activated another), else the
// calculator's. Before any window shows (the messages of the start) a box
// stands over the place where the calculator will open, as far as it is
// known (placeBeforeWindows), else at the centre of the screen. A box's text
// wraps within the screen, a word longer than a line (a long file or
// program name) anywhere in it. The first one made also sets how screen
// readers read every file chooser's list of files.
class QtDialogs : public Dialogs {
  public:
    QtDialogs();
    ~QtDialogs() override;
    QtDialogs(const QtDialogs&) = delete;
    QtDialogs& operator=(const QtDialogs&) = delete;

    // A message of more than kBoxLines lines shows its first kShownLines and
    // the whole text under Show Details.
    static constexpr qsizetype kBoxLines = 20, kShownLines = 10;
    void message(const QString& text) override;
    using Dialogs::ask;
    int ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) override;
    using Dialogs::openFile;
    QString openFile(const QString& caption, const QString& filter, const QString& folder) override;
    QString saveFile(const QString& caption, const QString& filter, const QString& defaultName,
                     const QString& extension) override;

    // The window a box or a chooser opens over now; null when none shows.
    QWidget* parentWindow() const;
    // Where a box stands while no window shows: centred over the frame
    // place() gives (an empty one: the centre of the screen).
    void placeBeforeWindows(std::function<QRect()> place) { place_ = std::move(place); }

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

    // Where a box with the given parent stands: none (over its parent, or
    // at the centre of the screen) but while no window shows.
    QRect placeOfBox(const QWidget* parent) const;

    // Outlives every chooser.
    FileIconsByName icons_;
    std::function<QRect()> place_;
    // The windows the user worked in, the latest first.
    class WindowHistory;
    std::unique_ptr<WindowHistory> history_;
};
