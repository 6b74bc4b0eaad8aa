#pragma once

#include "core/SoundPlayer.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class QSoundEffect;

// Plays named sounds through QSoundEffect. The resolver gives the WAV file of a
// name ("" when there is none, and the name stays silent).
class QtSoundPlayer : public SoundPlayer {
  public:
    using Resolver = std::function<QString(const QString& name)>;

    explicit QtSoundPlayer(Resolver resolver = {});
    ~QtSoundPlayer() override;
    void play(const QString& name) override;

  private:
    Resolver resolver_;
    QHash<QString, std::shared_ptr<QSoundEffect>> effects_;
};
