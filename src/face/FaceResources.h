#pragma once

#include "face/FaceCache.h"

#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QString>

#include <future>
#include <map>
#include <optional>
#include <utility>

// The face's pictures, sounds and cursor, each made by our own code the first
// time it is asked for and kept until release(). The application owns one and
// hands it to the faces and the sound player; the accessors never return a
// null picture.
//
// The pictures can also be had at a pixel ratio r (atlas()), the same drawing
// r times larger, so that pictures scaled up for a large face stay sharp.
class FaceResources {
  public:
    enum class Picture { Char, FLabels, Graph, KBottom, KTop, Splash };

    FaceResources() = default;
    FaceResources(const FaceResources&) = delete;
    FaceResources& operator=(const FaceResources&) = delete;

    const QImage& Char() { return atlas(Picture::Char, 1); }
    const QImage& FLabels() { return atlas(Picture::FLabels, 1); }
    const QImage& Graph() { return atlas(Picture::Graph, 1); }
    const QImage& KBottom() { return atlas(Picture::KBottom, 1); }
    const QImage& KTop() { return atlas(Picture::KTop, 1); }
    const QImage& Splash() { return atlas(Picture::Splash, 1); }

    // Sounds: 16-bit PCM WAV data.
    const QByteArray& Sound1() { return sound(QStringLiteral("Sound1")); }
    const QByteArray& Sound3() { return sound(QStringLiteral("Sound3")); }
    const QByteArray& TypeReturn() { return sound(QStringLiteral("TypeReturn")); }
    const QByteArray& Tone0() { return Tone(0); }
    const QByteArray& Tone1() { return Tone(1); }
    const QByteArray& Tone2() { return Tone(2); }
    const QByteArray& Tone3() { return Tone(3); }
    const QByteArray& Tone4() { return Tone(4); }
    const QByteArray& Tone5() { return Tone(5); }
    const QByteArray& Tone6() { return Tone(6); }
    const QByteArray& Tone7() { return Tone(7); }
    const QByteArray& Tone8() { return Tone(8); }
    const QByteArray& Tone9() { return Tone(9); }
    const QByteArray& Sbeep() { return sound(QStringLiteral("Sbeep")); }
    const QByteArray& Tone(int n);
    // A sound by its name; unknown names give empty data (kept like the others).
    const QByteArray& sound(const QString& name);

    const QCursor& HandCursor();

    // A picture drawn at pixel ratio r (1..4; r = 1 is the resource itself).
    const QImage& atlas(Picture picture, int r);
    // Starts drawing the face's art (every picture but the splash) at ratio
    // r on threads of their own, each piece on one, where the fonts can be
    // used off the main thread: a face drawn from scratch then waits for the
    // slowest piece instead of all of them in turn. atlas() takes each piece
    // when it is first asked for; the pictures are the same to the pixel.
    void drawAhead(int r);
    // The picture as atlas() gives it, for a thread that draws from it: the
    // piece drawn ahead when it is still being drawn, else the picture
    // itself (drawn now when need be).
    std::shared_future<QImage> atlasLater(Picture picture, int r);

    // The face's pictures as the last start drew them (see FaceCache); it
    // keeps nothing until it is given a file.
    FaceCache& faceCache() { return faceCache_; }

    // How many resources have been made so far.
    int loads() const { return loads_; }
    // The largest ratio a picture has been drawn at so far (0 before any).
    int largestRatio() const;
    // Empties every cache.
    void release();
    // Lets go of the face's art (every picture but the splash): what a start
    // drew its pictures from, which the next picture to draw makes again.
    void releaseArt();

  private:
    std::map<std::pair<Picture, int>, QImage> pictures_;
    std::map<std::pair<Picture, int>, std::shared_future<QImage>> ahead_;
    std::map<QString, QByteArray> sounds_;
    std::optional<QCursor> cursor_;
    FaceCache faceCache_;
    int loads_ = 0;
};
