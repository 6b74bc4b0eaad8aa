#include "face/model/SoundBank.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace SoundBank {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

int samplesFor(double seconds) {
    return int(std::lround(seconds * kSampleRate));
}

// A fixed-seed noise source, so that every run makes the same bytes.
class Noise {
  public:
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(state_ >> 33) / double(1ULL << 31) - 1.0;
    }

  private:
    uint64_t state_ = 0x2545F4914F6CDD1DULL;
};

// Sums into a float buffer, then converts with a soft limit.
class Mix {
  public:
    explicit Mix(double seconds) : buf_(size_t(samplesFor(seconds)), 0.0) {}

    // A decaying ring: a sine of frequency f starting at t0, amplitude a,
    // falling by e every tau seconds.
    void ring(double t0, double f, double a, double tau) {
        const int start = samplesFor(t0);
        for (size_t i = size_t(std::max(start, 0)); i < buf_.size(); ++i) {
            const double t = double(int(i) - start) / kSampleRate;
            const double env = a * std::exp(-t / tau);
            if (env < 1e-4) break;
            buf_[i] += env * std::sin(kTwoPi * f * t);
        }
    }

    // A burst of softened noise.
    void hiss(double t0, double a, double tau, double smoothing) {
        Noise noise;
        double low = 0.0;
        const int start = samplesFor(t0);
        for (size_t i = size_t(std::max(start, 0)); i < buf_.size(); ++i) {
            const double t = double(int(i) - start) / kSampleRate;
            const double env = a * std::exp(-t / tau);
            if (env < 1e-4) break;
            low += (noise.next() - low) * smoothing;
            buf_[i] += env * low;
        }
    }

    // A steady note with short fades at both ends, warmed by a little third harmonic.
    void note(double t0, double seconds, double f, double a) {
        const int start = samplesFor(t0);
        const int n = samplesFor(seconds);
        const int fade = samplesFor(0.006);
        for (int k = 0; k < n && size_t(start + k) < buf_.size(); ++k) {
            const double t = double(k) / kSampleRate;
            double env = a;
            if (k < fade) env *= double(k) / fade;
            if (n - k < fade) env *= double(n - k) / fade;
            const double x = kTwoPi * f * t;
            buf_[size_t(start + k)] += env * (std::sin(x) + 0.12 * std::sin(3.0 * x));
        }
    }

    std::vector<qint16> samples() const {
        std::vector<qint16> out;
        out.reserve(buf_.size());
        for (double v : buf_)
            out.push_back(qint16(std::lround(std::tanh(v) * 32000.0)));
        return out;
    }

  private:
    std::vector<double> buf_;
};

// A key going down: a firm tick with a little body.
QByteArray press() {
    Mix m(0.035);
    m.hiss(0.0, 0.35, 0.0025, 0.55);
    m.ring(0.0, 2300.0, 0.30, 0.0018);
    m.ring(0.0005, 190.0, 0.35, 0.0075);
    return wavFromSamples(m.samples());
}

// A key coming back up: lighter and higher.
QByteArray release() {
    Mix m(0.025);
    m.hiss(0.0, 0.22, 0.0018, 0.7);
    m.ring(0.0, 3400.0, 0.20, 0.0012);
    m.ring(0.0004, 260.0, 0.18, 0.005);
    return wavFromSamples(m.samples());
}

// The printer feeding a line: a short stepper-motor purr ending in a soft stop.
QByteArray typeReturn() {
    Mix m(0.32);
    const double rate = 180.0;
    for (int k = 0; k < 42; ++k) {
        const double t = k / rate;
        const double swell = std::sin(std::numbers::pi * (k + 0.5) / 42.0);
        m.ring(t, 1250.0, 0.16 * swell, 0.0012);
        m.ring(t, 330.0, 0.10 * swell, 0.0030);
    }
    m.hiss(0.0, 0.05, 0.15, 0.3);
    m.ring(0.245, 140.0, 0.30, 0.012);
    m.hiss(0.245, 0.12, 0.004, 0.5);
    return wavFromSamples(m.samples());
}

QByteArray tone(int n) {
    Mix m(0.25);
    m.note(0.0, 0.25, toneFrequency(n), 0.55);
    return wavFromSamples(m.samples());
}

// BEEP: a short rising call of four notes.
QByteArray beep() {
    const double notes[4] = {880.0, 1174.66, 880.0, 1396.91};
    const double lengths[4] = {0.09, 0.09, 0.09, 0.16};
    Mix m(0.48);
    double t = 0.0;
    for (int i = 0; i < 4; ++i) {
        m.note(t, lengths[i], notes[i], 0.5);
        t += lengths[i] + 0.02;
    }
    return wavFromSamples(m.samples());
}

void put16(QByteArray& b, quint16 v) {
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}

void put32(QByteArray& b, quint32 v) {
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}

}  // namespace

QStringList names() {
    QStringList n = {QStringLiteral("Sound1"), QStringLiteral("Sound3"),
                     QStringLiteral("TypeReturn")};
    for (int i = 0; i < 10; ++i)
        n << QStringLiteral("Tone%1").arg(i);
    n << QStringLiteral("Sbeep");
    return n;
}

double toneFrequency(int n) {
    return 440.0 * std::pow(2.0, double(n) / 6.0);
}

QByteArray wav(const QString& name) {
    if (name == QLatin1String("Sound1")) return release();
    if (name == QLatin1String("Sound3")) return press();
    if (name == QLatin1String("TypeReturn")) return typeReturn();
    if (name == QLatin1String("Sbeep")) return beep();
    if (name.size() == 5 && name.startsWith(QLatin1String("Tone")) && name[4].isDigit())
        return tone(name[4].digitValue());
    return QByteArray();
}

QByteArray wavFromSamples(const std::vector<qint16>& samples, int sampleRate) {
    const quint32 dataBytes = quint32(samples.size() * 2);
    QByteArray b;
    b.reserve(int(44 + dataBytes));
    b.append("RIFF", 4);
    put32(b, 36 + dataBytes);
    b.append("WAVE", 4);
    b.append("fmt ", 4);
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, quint32(sampleRate));
    put32(b, quint32(sampleRate) * 2);
    put16(b, 2);
    put16(b, 16);
    b.append("data", 4);
    put32(b, dataBytes);
    for (qint16 s : samples)
        put16(b, quint16(s));
    return b;
}

}  // namespace SoundBank
