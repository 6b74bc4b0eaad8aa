#pragma once

#include <QString>

// Plays the application's sounds by resource name ("Sound1", "Tone3", ...).
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& name) = 0;
};
