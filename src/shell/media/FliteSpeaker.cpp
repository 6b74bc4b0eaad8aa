#include "shell/media/FliteSpeaker.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QLibrary>
#include <QMediaDevices>

namespace {

// The part of the synthesiser's C interface the speaker uses, as the library
// (flite 2) lays it out: a wave holds 16-bit samples.
struct FliteWave {
    const char* type;
    int sampleRate;
    int sampleCount;
    int channelCount;
    short* samples;
};

using InitFn = int (*)();
using TextToWaveFn = FliteWave* (*)(const char* text, void* voice);
using DeleteWaveFn = void (*)(FliteWave* wave);
using RegisterVoiceFn = void* (*)(const char* voxdir);
using UnregisterVoiceFn = void (*)(void* voice);

// A clear male voice of 16 kHz, made of diphones: small (it adds some 2 MiB
// with the library and its English lexicon) and quick to synthesise.
constexpr char kVoiceLibrary[] = "flite_cmu_us_kal16";
constexpr char kRegisterVoice[] = "register_cmu_us_kal16";
constexpr char kUnregisterVoice[] = "unregister_cmu_us_kal16";

}  // namespace

// The library and its voice, loaded by name from the system's library
// folders; neither is ever unloaded (the voice's data is the library's).
struct FliteSpeaker::Synthesiser {
    QLibrary library{QStringLiteral("flite"), 1};
    QLibrary voiceLibrary{QString::fromLatin1(kVoiceLibrary), 1};
    TextToWaveFn textToWave = nullptr;
    DeleteWaveFn deleteWave = nullptr;
    UnregisterVoiceFn unregisterVoice = nullptr;
    void* voice = nullptr;

    bool load() {
        const auto init = reinterpret_cast<InitFn>(library.resolve("flite_init"));
        textToWave = reinterpret_cast<TextToWaveFn>(library.resolve("flite_text_to_wave"));
        deleteWave = reinterpret_cast<DeleteWaveFn>(library.resolve("delete_wave"));
        const auto registerVoice =
            reinterpret_cast<RegisterVoiceFn>(voiceLibrary.resolve(kRegisterVoice));
        unregisterVoice =
            reinterpret_cast<UnregisterVoiceFn>(voiceLibrary.resolve(kUnregisterVoice));
        if (!init || !textToWave || !deleteWave || !registerVoice || !unregisterVoice) return false;
        init();
        voice = registerVoice(nullptr);
        return voice != nullptr;
    }

    ~Synthesiser() {
        if (voice) unregisterVoice(voice);
    }

    // The text's 16-bit samples, one channel, at *rate per second; empty when
    // nothing came out.
    QByteArray synthesise(const QString& text, int* rate) const {
        FliteWave* wave = textToWave(text.toUtf8().constData(), voice);
        if (!wave) return {};
        QByteArray samples;
        if (wave->channelCount == 1 && wave->sampleCount > 0 && wave->samples) {
            samples = QByteArray(reinterpret_cast<const char*>(wave->samples),
                                 qsizetype(wave->sampleCount) * qsizetype(sizeof(short)));
            *rate = wave->sampleRate;
        }
        deleteWave(wave);
        return samples;
    }
};

std::unique_ptr<FliteSpeaker> FliteSpeaker::load() {
    auto synthesiser = std::make_unique<Synthesiser>();
    if (!synthesiser->load()) return nullptr;
    return std::unique_ptr<FliteSpeaker>(new FliteSpeaker(std::move(synthesiser)));
}

FliteSpeaker::FliteSpeaker(std::unique_ptr<Synthesiser> synthesiser)
    : synthesiser_(std::move(synthesiser)) {}

FliteSpeaker::~FliteSpeaker() {
    // The sink reads from the buffer: it goes first.
    sink_.reset();
}

void FliteSpeaker::say(const QString& text, bool interrupt) {
    if (interrupt) {
        queue_.clear();
        if (playing_) {
            playing_ = false;
            sink_->stop();
        }
    }
    queue_.append(text);
    next();
}

void FliteSpeaker::next() {
    while (!playing_ && !queue_.isEmpty()) {
        buffer_.close();
        int rate = 0;
        samples_ = synthesiser_->synthesise(queue_.takeFirst(), &rate);
        if (samples_.isEmpty()) continue;
        if (!sink_ || rate != sinkRate_) {
            QAudioFormat format;
            format.setSampleRate(rate);
            format.setChannelCount(1);
            format.setSampleFormat(QAudioFormat::Int16);
            sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format);
            sinkRate_ = rate;
            QObject::connect(sink_.get(), &QAudioSink::stateChanged, sink_.get(),
                             [this](QAudio::State state) {
                                 if (state == QAudio::IdleState && playing_) played();
                             });
        }
        buffer_.setBuffer(&samples_);
        buffer_.open(QIODevice::ReadOnly);
        playing_ = true;
        sink_->start(&buffer_);
        // Without an audio output the text is dropped.
        if (sink_->error() != QAudio::NoError) {
            playing_ = false;
            sink_->stop();
        }
    }
}

// The text has been played out: the next one starts once the sink's signal
// has returned.
void FliteSpeaker::played() {
    playing_ = false;
    sink_->stop();
    QMetaObject::invokeMethod(
        sink_.get(), [this] { next(); }, Qt::QueuedConnection);
}
