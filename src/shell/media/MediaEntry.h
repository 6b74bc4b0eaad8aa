#pragma once

#include <QString>

#include <functional>

class SoundPlayer;
class Speaker;

// The entry points of the media module (libqxztk_media), the one part of the
// application that links Qt Multimedia and Qt TextToSpeech. The application
// loads it at the first sound or the first spoken text, so that a start pays
// for neither (the libraries and the audio services they bring up are a large
// part of a start otherwise). Each function makes a new object that the
// caller owns; the module stays loaded for the rest of the run.
extern "C" {

using MediaSoundPlayerFn = SoundPlayer* (*)(const std::function<QString(const QString&)>* resolver);
using MediaSpeakerFn = Speaker* (*)();

// Sounds by name, played from the WAV files the resolver names.
SoundPlayer* qxztkMediaSoundPlayer(const std::function<QString(const QString&)>* resolver);
// Speech: one voice of the flite synthesiser, or the platform's
// text-to-speech engine without it.
Speaker* qxztkMediaSpeaker();
}
