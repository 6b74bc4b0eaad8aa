#pragma once

#include <QString>
#include <QStringList>

// Modal message boxes, button prompts and file choosers.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // A message with a single OK button.
    virtual void message(const QString& text) = 0;
    // The icon beside a prompt's text: a plain question, or the caution of
    // one whose answer may lose work.
    enum class Icon { Question, Caution };
    // A prompt with the given buttons, the first being the default. Returns the
    // index of the button chosen, or dismissed when the prompt is closed
    // without a choice (Escape, the close box): the button that stands for
    // going no further.
    virtual int ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) = 0;
    int ask(const QString& text, const QStringList& buttons, int dismissed) {
        return ask(text, buttons, dismissed, Icon::Question);
    }
    // The same, dismissed by its last button.
    int ask(const QString& text, const QStringList& buttons, Icon icon = Icon::Question) {
        return ask(text, buttons, int(buttons.size()) - 1, icon);
    }
    // File choosers; an empty result means the user cancelled. filter is a Qt
    // name filter ("Memory files (*.mzt)"). The open chooser starts in folder,
    // or where the platform's chooser likes when it is empty.
    virtual QString openFile(const QString& caption, const QString& filter,
                             const QString& folder) = 0;
    QString openFile(const QString& caption, const QString& filter) {
        return openFile(caption, filter, QString());
    }
    // extension (without its dot) belongs to a name typed without one: a
    // chooser that asks before it returns an existing file's name adds it
    // first, so that the question is about the file that will be written.
    // Saves choose through SaveChooser, which covers a chooser that did not.
    virtual QString saveFile(const QString& caption, const QString& filter,
                             const QString& defaultName, const QString& extension) = 0;
};
