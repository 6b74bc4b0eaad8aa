/*
 * Keeps one effect per name, made at its first play and reused after.
 */
#include "shell/media/QtSoundPlayer.h"

#include <QSoundEffect>
#include <QUrl>

QtSoundPlayer::QtSoundPlayer(Resolver resolver) : resolver_(std::move(resolver)) {}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const QString& name) {
    auto it = effects_.find(name);
    if (it == effects_.end()) {
        std::shared_ptr<QSoundEffect> effect;
        const QString file = resolver_ ? resolver_(name) : QString();
        if (!file.isEmpty()) {
            effect = std::make_shared<QSoundEffect>();
            effect->setSource(QUrl::fromLocalFile(file));
        }
        // A name without a file is stored too, as null, so the resolver is asked only once for it.
        it = effects_.insert(name, effect);
    }
    if (*it) {
        (*it)->stop();
        (*it)->play();
    }
}
