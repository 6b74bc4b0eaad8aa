#include "shell/media/MediaEntry.h"

#include "shell/media/QtSoundPlayer.h"
#include "shell/media/QtSpeaker.h"

extern "C" {

Q_DECL_EXPORT SoundPlayer* qxztkMediaSoundPlayer(
    const std::function<QString(const QString&)>* resolver) {
    return new QtSoundPlayer(resolver ? *resolver : QtSoundPlayer::Resolver());
}

Q_DECL_EXPORT Speaker* qxztkMediaSpeaker() {
    return new QtSpeaker();
}
}
