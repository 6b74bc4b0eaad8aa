#pragma once

#include "core/Clipboard.h"
#include "core/Dialogs.h"
#include "core/SoundPlayer.h"
#include "core/Speaker.h"
#include "core/SystemBeep.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

// Recording stand-ins for the platform services.

class RecordingSound : public SoundPlayer {
  public:
    void play(const QString& name) override { played.append(name); }
    QStringList played;
};

class RecordingSpeaker : public Speaker {
  public:
    void say(const QString& text, bool interrupt) override { said.emplace_back(text, interrupt); }
    std::vector<std::pair<QString, bool>> said;
};

class CountingBeep : public SystemBeep {
  public:
    void beep() override { ++count; }
    int count = 0;
};

// Answers prompts and file choosers from queues given by the test; an empty
// queue dismisses the prompt and cancels the chooser. A
// file name is returned as given: like a chooser that does not add the
// extension, nor ask about replacing a file.
// whileOpen, when set, runs while each dialog is "open" (as a modal dialog's
// event loop would run what falls due meanwhile).
class ScriptedDialogs : public Dialogs {
  public:
    void message(const QString& text) override {
        messages.append(text);
        open();
    }
    using Dialogs::ask;
    int ask(const QString& text, const QStringList& offered, int dismissed, Icon icon) override {
        questions.append(text);
        buttons.append(offered);
        icons.append(icon);
        open();
        if (answers.empty()) return dismissed;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    using Dialogs::openFile;
    QString openFile(const QString&, const QString&, const QString& folder) override {
        openFolders.append(folder);
        open();
        return next();
    }
    QString saveFile(const QString&, const QString&, const QString& defaultName,
                     const QString& extension) override {
        proposedNames.append(defaultName);
        extensions.append(extension);
        open();
        return next();
    }

    QStringList messages;
    QStringList questions;
    // The buttons each question offered, in order.
    QList<QStringList> buttons;
    // The icon each question showed, in order.
    QList<Dialogs::Icon> icons;
    // The name and the extension each save chooser was given, in order.
    QStringList proposedNames;
    QStringList extensions;
    // The folder each open chooser started in ("" its own choice), in order.
    QStringList openFolders;
    std::deque<int> answers;
    std::deque<QString> files;
    std::function<void()> whileOpen;

  private:
    void open() {
        if (whileOpen) whileOpen();
    }
    QString next() {
        if (files.empty()) return {};
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

class FakeClipboard : public Clipboard {
  public:
    QString text() const override { return contents; }
    void setText(const QString& text) override {
        contents = text;
        lines.reset();
    }
    std::optional<QString> selection() const override { return selected; }
    void setProgramLines(const QString& text, const QStringList& programLines) override {
        contents = text;
        lines = programLines;
        linesText = text;
    }
    // Held while contents is still the text they came with: a test that
    // writes contents stands for another application, which replaces both.
    std::optional<QStringList> programLines() const override {
        return contents == linesText ? lines : std::nullopt;
    }
    QString contents;
    std::optional<QStringList> lines;
    QString linesText;
    // None: a platform without a middle-click selection.
    std::optional<QString> selected;
};
