#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The application's fourteen sounds, synthesised as 16-bit mono PCM WAV data:
// the key clicks "Sound3" (press) and "Sound1" (release), the printer's
// "TypeReturn", "Tone0" .. "Tone9" for TONE 0..9 and "Sbeep" for BEEP.
namespace SoundBank {

inline constexpr int kSampleRate = 44100;

QStringList names();
// The WAV data of a sound; empty for an unknown name.
QByteArray wav(const QString& name);
// The pitch of TONE n (0..9), rising by a whole tone from 440 Hz.
double toneFrequency(int n);
// A WAV file around the samples.
QByteArray wavFromSamples(const std::vector<qint16>& samples, int sampleRate = kSampleRate);

}  // namespace SoundBank
