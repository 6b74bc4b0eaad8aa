#include "face/FaceResources.h"

#include "face/FaceArt.h"
#include "face/model/SoundBank.h"

#include <algorithm>

const QImage& FaceResources::atlas(Picture picture, int r) {
    r = std::clamp(r, 1, 4);
    if (picture == Picture::Splash) r = 1;
    auto it = pictures_.find({picture, r});
    if (it != pictures_.end()) return it->second;
    QImage img;
    switch (picture) {
        case Picture::Char:
            img = FaceArt::Char(r);
            break;
        case Picture::FLabels:
            img = FaceArt::FLabels(r);
            break;
        case Picture::Graph:
            img = FaceArt::Graph(r);
            break;
        case Picture::KBottom:
            img = FaceArt::KBottom(r);
            break;
        case Picture::KTop:
            img = FaceArt::KTop(r);
            break;
        case Picture::Splash:
            img = FaceArt::Splash();
            break;
    }
    ++loads_;
    return pictures_.emplace(std::make_pair(picture, r), std::move(img)).first->second;
}

int FaceResources::largestRatio() const {
    int largest = 0;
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
    std::erase_if(pictures_,
                  [](const auto& entry) { return entry.first.first != Picture::Splash; });
}

void FaceResources::release() {
    pictures_.clear();
    sounds_.clear();
    cursor_.reset();
}
