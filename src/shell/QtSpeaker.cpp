/*
 * Speaks texts one at a time: a waiting text goes to the engine when it reports Ready, an
 * interrupting one empties the queue and goes at once.
 */
#include "shell/QtSpeaker.h"

#include <QTextToSpeech>

QtSpeaker::QtSpeaker() {
    // Speech is optional: without a working engine the calculator stays silent.
    engine_ = std::make_unique<QTextToSpeech>();
    if (engine_->state() == QTextToSpeech::Error) {
        engine_.reset();
        return;
    }
    QObject::connect(engine_.get(), &QTextToSpeech::stateChanged, engine_.get(),
                     [this](QTextToSpeech::State state) {
                         if (state == QTextToSpeech::Ready) next();
                     });
}

QtSpeaker::~QtSpeaker() = default;

void QtSpeaker::say(const QString& text, bool interrupt) {
    if (!engine_) return;
    if (interrupt) {
        // Emptied before stop(), so that a Ready state the stop brings about finds no old text to
        // speak.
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
