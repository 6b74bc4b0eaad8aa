/*
 * Turns sound names into file paths, writing a sound's bytes at its first request and remembering
 * the answer. The constructor settles the folder once, and path() relies on it from then on.
 */
#include "face/SoundFiles.h"

#include "core/AtomicSave.h"
#include "face/FaceResources.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

SoundFiles::SoundFiles(FaceResources& resources, const QString& folder) : resources_(resources) {
    folder_ = folder.isEmpty() ? cacheFolder() : folder;
    // mkpath() also succeeds for an existing folder. If the temporary folder fails too, folder_
    // stays empty and path() returns "".
    if (!folder_.isEmpty() && QDir().mkpath(folder_)) return;
    folder_.clear();
    temp_ =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qxztk-sounds-XXXXXX"));
    if (temp_->isValid()) folder_ = temp_->path();
}

QString SoundFiles::cacheFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty()) return {};
    return cache + QStringLiteral("/TVK Software/ZTK/sounds");
}

// Defined here because unique_ptr needs the complete QTemporaryDir, which the header only
// declares.
SoundFiles::~SoundFiles() = default;

QString SoundFiles::path(const QString& name) {
    auto it = paths_.constFind(name);
    if (it != paths_.constEnd()) return *it;
    QString file;
    const QByteArray& data = resources_.sound(name);
    if (!data.isEmpty() && !folder_.isEmpty()) {
        const QString target = QDir(folder_).filePath(name + QStringLiteral(".wav"));
        const auto body = [&data](QIODevice& out) { return out.write(data) == data.size(); };
        if (AtomicSave::write(target, body) == AtomicSave::Outcome::Written) {
            file = target;
            ++writes_;
        }
    }
    // Failures are stored too, so a sound that could not be written is not tried again.
    paths_.insert(name, file);
    return file;
}

std::function<QString(const QString&)> SoundFiles::resolver(FaceResources& resources) {
    // The folder is made at the first sound, not at start-up.
    auto files = std::make_shared<std::unique_ptr<SoundFiles>>();
    // Copies of the returned function share one SoundFiles through the shared pointer; resources
    // is held by reference and must outlive them.
    return [files, &resources](const QString& name) {
        if (!*files) *files = std::make_unique<SoundFiles>(resources);
        return (*files)->path(name);
    };
}
