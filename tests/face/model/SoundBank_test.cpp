/*
 * Decodes the WAV bytes that SoundBank returns and judges them as sound: format, length, loudness
 * and, for the tones, pitch. parse() checks the header and collects the samples, which
 * zeroCrossings() and peak() then measure.
 */
#include "face/model/SoundBank.h"
#include "support/QtPrint.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<qint16> samples;
    // Right for one channel only. After an early return from parse() the rate is 0 and this gives
    // NaN, which fails the length checks.
    double seconds() const { return double(samples.size()) / rate; }
};

quint16 u16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}

Wav parse(const QByteArray& b) {
    Wav w;
    EXPECT_GE(b.size(), 44);
    // EXPECT_GE does not leave the function, so this return keeps the reads below inside a short
    // buffer.
    if (b.size() < 44) return w;
    EXPECT_EQ(b.mid(0, 4), "RIFF");
    // The RIFF size leaves out its own first eight bytes.
    EXPECT_EQ(u32(b, 4), quint32(b.size() - 8));
    EXPECT_EQ(b.mid(8, 4), "WAVE");
    EXPECT_EQ(b.mid(12, 4), "fmt ");
    EXPECT_EQ(u32(b, 16), 16u);
    EXPECT_EQ(u16(b, 20), 1);  // PCM
    w.channels = u16(b, 22);
    w.rate = int(u32(b, 24));
    EXPECT_EQ(u32(b, 28), quint32(w.rate * w.channels * 2));
    EXPECT_EQ(u16(b, 32), w.channels * 2);
    w.bits = u16(b, 34);
    EXPECT_EQ(b.mid(36, 4), "data");
    const quint32 bytes = u32(b, 40);
    EXPECT_EQ(bytes, quint32(b.size() - 44));
    // Samples follow the 44-byte header; i + 1 skips an odd last byte.
    for (int i = 44; i + 1 < b.size(); i += 2)
        w.samples.push_back(qint16(u16(b, i)));
    return w;
}

int zeroCrossings(const std::vector<qint16>& s) {
    int n = 0;
    // Zero counts as positive, so -1, 0, 1 is one crossing.
    for (size_t i = 1; i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

int peak(const std::vector<qint16>& s) {
    int p = 0;
    // Widened to int because the magnitude of -32768 does not fit in qint16.
    for (qint16 v : s)
        p = std::max(p, std::abs(int(v)));
    return p;
}

}  // namespace

TEST(SoundBank, EverySoundIsAShortAudibleMonoWav) {
    struct {
        const char* name;
        double minSeconds, maxSeconds;
    } cases[] = {
        {"Sound1", 0.01, 0.05}, {"Sound3", 0.01, 0.05}, {"TypeReturn", 0.1, 0.6},
        {"Tone0", 0.2, 0.4},    {"Tone9", 0.2, 0.4},    {"Sbeep", 0.2, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Wav w = parse(SoundBank::wav(QString::fromLatin1(c.name)));
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, SoundBank::kSampleRate);
        EXPECT_EQ(w.bits, 16);
        EXPECT_GE(w.seconds(), c.minSeconds);
        EXPECT_LE(w.seconds(), c.maxSeconds);
        EXPECT_GT(peak(w.samples), 3000);
    }
    EXPECT_EQ(SoundBank::names().size(), 14);
    for (const QString& name : SoundBank::names())
        EXPECT_FALSE(SoundBank::wav(name).isEmpty());
    EXPECT_TRUE(SoundBank::wav("Tone10").isEmpty());
    EXPECT_TRUE(SoundBank::wav("nothing").isEmpty());
    // The same bytes every time.
    EXPECT_EQ(SoundBank::wav("TypeReturn"), SoundBank::wav("TypeReturn"));
}

TEST(SoundBank, TonesHaveDistinctRisingPitch) {
    int previous = 0;
    for (int n = 0; n < 10; ++n) {
        const Wav w = parse(SoundBank::wav(QStringLiteral("Tone%1").arg(n)));
        const int crossings = zeroCrossings(w.samples);
        // A wave crosses zero twice per cycle: 200 crossings in 0.25 seconds make 400 Hz.
        const double pitch = crossings / 2.0 / w.seconds();
        EXPECT_NEAR(pitch, SoundBank::toneFrequency(n), SoundBank::toneFrequency(n) * 0.03) << n;
        // Each tone at least a semitone above the one before.
        EXPECT_GT(crossings, previous * 1.05) << n;
        previous = crossings;
    }
}
