#pragma once

#include <QString>
#include <QStringList>

// Modal message boxes, button prompts and file choosers.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A message with a single OK button.
    virtual void message(const QString& text) = 0;
    // A prompt with the given buttons, the first being the default. Returns the
    // index of the button chosen, or the index of the last button when the
    // prompt is dismissed without a choice.
    virtual int ask(const QString& text, const QStringList& buttons) = 0;
    // File choosers; an empty result means the user cancelled. filter is a Qt
    // name filter ("Memory files (*.mzt)").
    virtual QString openFile(const QString& caption, const QString& filter) = 0;
    virtual QString saveFile(const QString& caption, const QString& filter,
                             const QString& defaultName) = 0;
};
