#include "face/SoundFiles.h"

#include "core/AtomicSave.h"
#include "face/FaceResources.h"

#include <QDir>
#include <QTemporaryDir>

SoundFiles::SoundFiles(const QString& folder) {
    if (folder.isEmpty()) {
        temp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                QStringLiteral("/qxztk-sounds-XXXXXX"));
        if (temp_->isValid()) folder_ = temp_->path();
    } else {
        folder_ = folder;
        QDir().mkpath(folder_);
    }
}

SoundFiles::~SoundFiles() = default;

QString SoundFiles::path(const QString& name) {
    auto it = paths_.constFind(name);
    if (it != paths_.constEnd()) return *it;
    QString file;
    const QByteArray& data = FaceResources::shared().sound(name);
    if (!data.isEmpty() && !folder_.isEmpty()) {
        const QString target = QDir(folder_).filePath(name + QStringLiteral(".wav"));
        const auto body = [&data](QIODevice& out) { return out.write(data) == data.size(); };
        if (AtomicSave::write(target, body) == AtomicSave::Outcome::Written) {
            file = target;
            ++writes_;
        }
    }
    paths_.insert(name, file);
    return file;
}

std::function<QString(const QString&)> SoundFiles::resolver() {
    auto files = std::make_shared<SoundFiles>();
    return [files](const QString& name) { return files->path(name); };
}
