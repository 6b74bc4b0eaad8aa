#include "shell/media/MediaEntry.h"

#include "shell/media/FliteSpeaker.h"
#include "shell/media/QtSoundPlayer.h"
#include "shell/media/QtSpeaker.h"

extern "C" {

Q_DECL_EXPORT SoundPlayer* qxztkMediaSoundPlayer(
    const std::function<QString(const QString&)>* resolver) {
    return new QtSoundPlayer(resolver ? *resolver : QtSoundPlayer::Resolver());
}

// One flite voice where the synthesiser is installed; Qt's text-to-speech
// engine (the desktop's speech service, or whatever engine it finds) where it
// is not.
Q_DECL_EXPORT Speaker* qxztkMediaSpeaker() {
    if (std::unique_ptr<FliteSpeaker> flite = FliteSpeaker::load()) return flite.release();
    return new QtSpeaker();
}
}
