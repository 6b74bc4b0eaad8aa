#pragma once

#include "core/SoundPlayer.h"
#include "core/Speaker.h"

#include <QString>

#include <functional>
#include <memory>

// The application's sounds and speech. What these return stands in for the
// players of the media module (shell/media), which is loaded, with Qt
// Multimedia and Qt TextToSpeech, only when the first sound is played or the
// first text spoken. Without the module the calculator stays silent.
namespace MediaServices {

using Resolver = std::function<QString(const QString& name)>;

// Plays named sounds from the WAV files the resolver names.
std::unique_ptr<SoundPlayer> soundPlayer(Resolver resolver);
// Speaks texts.
std::unique_ptr<Speaker> speaker();

}  // namespace MediaServices
