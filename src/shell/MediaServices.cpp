#include "shell/MediaServices.h"

#include "shell/media/MediaEntry.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace MediaServices {

namespace {

// The module's function of that name, from the module installed with the
// application or, in the build tree, from its lib folder; both are found
// from the executable's own folder, never from a path the environment gives.
// Null, with one warning, when neither loads. Never unloaded: the objects it
// made live on.
QFunctionPointer entry(const char* name) {
    const QDir bin(QCoreApplication::applicationDirPath());
    const QString file = QStringLiteral("libqxztk_media.so");
    const QStringList places = {
        QDir::cleanPath(bin.filePath(QStringLiteral(QXZTK_MEDIA_INSTALL_DIR "/") + file)),
        QDir::cleanPath(bin.filePath(QStringLiteral("../lib/") + file)),
    };
    QString error;
    for (const QString& place : places) {
        QLibrary module(place);
        if (QFunctionPointer f = module.resolve(name)) return f;
        error = module.errorString();
    }
    qWarning("qxztk: no sounds or speech: %s", qPrintable(error));
    return nullptr;
}

// Loads its player at the first sound.
class LazySoundPlayer : public SoundPlayer {
  public:
    explicit LazySoundPlayer(Resolver resolver) : resolver_(std::move(resolver)) {}
    void play(const QString& name) override {
        if (!tried_) {
            tried_ = true;
            if (auto make = reinterpret_cast<MediaSoundPlayerFn>(entry("qxztkMediaSoundPlayer")))
                real_.reset(make(&resolver_));
        }
        if (real_) real_->play(name);
    }

  private:
    Resolver resolver_;
    bool tried_ = false;
    std::unique_ptr<SoundPlayer> real_;
};

// Loads its speaker at the first text.
class LazySpeaker : public Speaker {
  public:
    void say(const QString& text, bool interrupt) override {
        if (!tried_) {
            tried_ = true;
            if (auto make = reinterpret_cast<MediaSpeakerFn>(entry("qxztkMediaSpeaker")))
                real_.reset(make());
        }
        if (real_) real_->say(text, interrupt);
    }

  private:
    bool tried_ = false;
    std::unique_ptr<Speaker> real_;
};

}  // namespace

std::unique_ptr<SoundPlayer> soundPlayer(Resolver resolver) {
    return std::make_unique<LazySoundPlayer>(std::move(resolver));
}

std::unique_ptr<Speaker> speaker() {
    return std::make_unique<LazySpeaker>();
}

}  // namespace MediaServices
