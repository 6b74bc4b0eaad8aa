#pragma once

#include <QDialog>

// A question (a message box, a file chooser, the print dialog) is a modal
// window with an event loop of its own, and the handler that asked it waits
// inside until it is answered. Qt keeps the mouse, the keyboard and the close
// box from the windows a modal window blocks, but a command through the
// accessibility tree still reaches their controls. A window asked to close so
// would run its closing steps inside the handler that waits, and, deleted on
// close from inside the question's event loop, go at that loop's next turn,
// under the handler and the question it shows.
//
// So a window closes only while no modal window opened after it stands over
// it and no loop of a question asked over it still runs, answered or not
// (CommandGate, which refuses its other commands then too): whichever way
// the close comes (its button, Escape, the close box, close(), accept(),
// reject()), it is refused then, as Qt refuses the close box, and nothing
// else happens; asked again once the question is answered, the window closes
// as asked. A window whose close does something first (a commit prompt, a
// save) asks closable() before it begins.
class GuardedDialog : public QDialog {
    Q_OBJECT

  public:
    using QDialog::QDialog;

    // Whether no modal window opened after window's own stands over it (a
    // question, or another window of the workbench), and no question's loop
    // begun over it runs.
    static bool closable(const QWidget& window);
    bool closable() const { return closable(*this); }

    // Refused while the dialog is not closable.
    void done(int result) override;
};
