#pragma once

#include "core/Speaker.h"

#include <QStringList>

#include <memory>

class QTextToSpeech;

// Speech through Qt's text-to-speech engine, with a queue of its own for texts
// that must wait for the one being spoken.
class QtSpeaker : public Speaker {
  public:
    QtSpeaker();
    ~QtSpeaker() override;
    void say(const QString& text, bool interrupt) override;

  private:
    void next();

    std::unique_ptr<QTextToSpeech> engine_;
    QStringList queue_;
};
