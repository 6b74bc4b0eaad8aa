// One start of a program that keeps its picture in the face cache, as the
// calculator keeps its face: the test builds it twice from the same code and
// once with another ink, a build that draws otherwise.
//
//   face_cache_build_* FILE
//
// Prints what the cache gave it: "none" (it drew its picture and kept it),
// "own" (a picture in its own ink) or "other" (a picture another build drew).

#include "face/FaceCache.h"

#include <QColor>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    FaceCache cache;
    cache.setFile(QString::fromLocal8Bit(argv[1]));
    cache.open(QStringLiteral("ratio and fonts"));
    QImage mine(4, 4, QImage::Format_ARGB32_Premultiplied);
    mine.fill(QColor::fromRgb(QXZTK_INK));
    const std::optional<QImage> kept = cache.find(QStringLiteral("key"));
    if (!kept)
        std::puts("none");
    else
        std::puts(kept->pixel(0, 0) == mine.pixel(0, 0) ? "own" : "other");
    if (!kept) cache.put(QStringLiteral("key"), mine);
    cache.close(QStringLiteral("fonts"));
    return 0;
}
