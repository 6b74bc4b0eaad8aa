/*
 * Waiting texts are spoken one at a time: each return of the engine to Ready takes the next from
 * the queue.
 */
#include "shell/media/QtSpeaker.h"

#include <QTextToSpeech>

QtSpeaker::QtSpeaker() = default;

QtSpeaker::~QtSpeaker() = default;

bool QtSpeaker::ready() {
    if (tried_) return engine_ != nullptr;
    // Set before the engine is built, so that a failed one is not tried again at every text.
    tried_ = true;
    // Speech is optional: without a working engine the calculator stays silent.
    engine_ = std::make_unique<QTextToSpeech>();
    if (engine_->state() == QTextToSpeech::Error) {
        engine_.reset();
        return false;
    }
    QObject::connect(engine_.get(), &QTextToSpeech::stateChanged, engine_.get(),
                     [this](QTextToSpeech::State state) {
                         if (state == QTextToSpeech::Ready) next();
                     });
    return true;
}

void QtSpeaker::say(const QString& text, bool interrupt) {
    if (!ready()) return;
    if (interrupt) {
        // Emptied before stop(), whose change to Ready could otherwise start a waiting text
        // through next().
        queue_.clear();
        engine_->stop();
        engine_->say(text);
        return;
    }
    queue_.append(text);
    if (engine_->state() == QTextToSpeech::Ready) next();
}

void QtSpeaker::next() {
    if (queue_.isEmpty() || !engine_) return;
    engine_->say(queue_.takeFirst());
}
