#pragma once

#include "core/Speaker.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <memory>

class QAudioSink;

// Speech in one voice of the flite synthesiser, played through Qt
// Multimedia. Qt's own text-to-speech engine for flite loads every voice
// installed (some 8 MiB of voice data) before it says a word; this speaker
// loads the library and the one voice it speaks in, at the first text.
//
// Each text is synthesised whole (a few milliseconds for a key's name) and
// played; a text that does not interrupt waits for the one being played.
// Without an audio output the texts are synthesised and dropped.
class FliteSpeaker : public Speaker {
  public:
    // The speaker, or null when the library or its voice cannot be loaded.
    static std::unique_ptr<FliteSpeaker> load();
    ~FliteSpeaker() override;

    void say(const QString& text, bool interrupt) override;

  private:
    struct Synthesiser;

    explicit FliteSpeaker(std::unique_ptr<Synthesiser> synthesiser);
    // Plays the next queued text when nothing is playing.
    void next();
    void played();

    std::unique_ptr<Synthesiser> synthesiser_;
    std::unique_ptr<QAudioSink> sink_;
    int sinkRate_ = 0;
    QBuffer buffer_;
    QByteArray samples_;
    QStringList queue_;
    bool playing_ = false;
};
