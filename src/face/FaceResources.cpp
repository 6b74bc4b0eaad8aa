/*
 * Makes pictures, sounds and the cursor on first request and keeps them, so later calls return the
 * same object. Pictures are keyed by kind and ratio; drawAhead() starts some on threads of their
 * own, and atlas() moves each finished drawing into the kept pictures. The maps have no lock:
 * worker threads only run draw(), which touches no member.
 */
#include "face/FaceResources.h"

#include "face/FaceArt.h"
#include "face/model/SoundBank.h"

#include <QGuiApplication>
#include <QThread>

#include <algorithm>
#include <chrono>

namespace {

QImage draw(FaceResources::Picture picture, int r) {
    using Picture = FaceResources::Picture;
    switch (picture) {
        case Picture::Char:
            return FaceArt::Char(r);
        case Picture::FLabels:
            return FaceArt::FLabels(r);
        case Picture::Graph:
            return FaceArt::Graph(r);
        case Picture::KBottom:
            return FaceArt::KBottom(r);
        case Picture::KTop:
            return FaceArt::KTop(r);
        case Picture::Splash:
            break;
    }
    return FaceArt::Splash();
}

}  // namespace

const QImage& FaceResources::atlas(Picture picture, int r) {
    // Clamping comes before the key is built, so ratios 4 and 7 share one entry.
    r = std::clamp(r, 1, 4);
    if (picture == Picture::Splash) r = 1;
    const auto key = std::make_pair(picture, r);
    auto it = pictures_.find(key);
    if (it != pictures_.end()) return it->second;
    QImage img;
    if (auto drawing = ahead_.find(key); drawing != ahead_.end()) {
        // Blocks until the worker is done; the image is copied out before the entry that holds it
        // is erased.
        img = drawing->second.get();
        ahead_.erase(drawing);
    } else {
        img = draw(picture, r);
    }
    ++loads_;
    // Map nodes do not move, so the returned reference outlasts later insertions, until release()
    // or releaseArt() erases the picture.
    return pictures_.emplace(key, std::move(img)).first->second;
}

void FaceResources::drawAhead(int r) {
    r = std::clamp(r, 1, 4);
    // Without an application there are no fonts to draw with, and a
    // program that is not on its main thread draws as it goes.
    const auto* app = QCoreApplication::instance();
    if (!qobject_cast<const QGuiApplication*>(app) || QThread::currentThread() != app->thread())
        return;
    // Pieces drawn for another ratio are of no more use; one still being
    // drawn is left to end on its own.
    std::erase_if(ahead_, [r](const auto& entry) {
        // Dropping the last future of a std::async task waits for that task, so only finished ones
        // are erased here.
        return entry.first.second != r &&
               entry.second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    for (Picture picture :
         {Picture::FLabels, Picture::Graph, Picture::KTop, Picture::Char, Picture::KBottom}) {
        const auto key = std::make_pair(picture, r);
        if (pictures_.count(key) || ahead_.count(key)) continue;
        ahead_.emplace(key, std::async(std::launch::async, draw, picture, r).share());
    }
}

std::shared_future<QImage> FaceResources::atlasLater(Picture picture, int r) {
    r = std::clamp(r, 1, 4);
    if (picture == Picture::Splash) r = 1;
    // The caller's copy shares the result, so it stays valid after atlas() erases the entry.
    if (auto drawing = ahead_.find({picture, r}); drawing != ahead_.end()) return drawing->second;
    std::promise<QImage> drawn;
    drawn.set_value(atlas(picture, r));
    return drawn.get_future().share();
}

int FaceResources::largestRatio() const {
    int largest = 0;
    // Pieces in ahead_ count only once atlas() has taken them.
    for (const auto& [key, picture] : pictures_)
        largest = std::max(largest, key.second);
    return largest;
}

const QByteArray& FaceResources::Tone(int n) {
    return sound(QStringLiteral("Tone%1").arg(std::clamp(n, 0, 9)));
}

const QByteArray& FaceResources::sound(const QString& name) {
    auto it = sounds_.find(name);
    if (it != sounds_.end()) return it->second;
    ++loads_;
    return sounds_.emplace(name, SoundBank::wav(name)).first->second;
}

const QCursor& FaceResources::HandCursor() {
    if (!cursor_) {
        cursor_.emplace(Qt::PointingHandCursor);
        ++loads_;
    }
    return *cursor_;
}

void FaceResources::releaseArt() {
    // This can block until drawings still under way have ended.
    ahead_.clear();
    std::erase_if(pictures_,
                  [](const auto& entry) { return entry.first.first != Picture::Splash; });
}

void FaceResources::release() {
    // loads_ is not reset, so anything made again counts again.
    ahead_.clear();
    pictures_.clear();
    sounds_.clear();
    cursor_.reset();
}
