#pragma once

#include "core/Speaker.h"

#include <QStringList>

#include <memory>

class QTextToSpeech;

// Speech through Qt's text-to-speech engine, with a queue of its own for texts
// that must wait for the one being spoken. The engine (its voice and the audio
// output) is built at the first text to say, never at start-up: a run with
// speech off never builds it.
class QtSpeaker : public Speaker {
  public:
    QtSpeaker();
    ~QtSpeaker() override;
    void say(const QString& text, bool interrupt) override;

  private:
    // Builds the engine on first use; false when there is none that works.
    bool ready();
    void next();

    bool tried_ = false;
    std::unique_ptr<QTextToSpeech> engine_;
    QStringList queue_;
};
