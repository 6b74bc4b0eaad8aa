#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class FaceResources;
class QTemporaryDir;

// The sounds as WAV files for a player that plays files: each sound is
// written once, on first use, into a folder of its own. By default that is
// a folder in the user's cache (cacheFolder()), the same at every start: each
// start writes its sounds over those of the last one, so an end that removes
// nothing (a crash, a kill) leaves nothing behind that the next start does
// not reuse. Without a cache folder, a fresh temporary folder serves, removed
// with this object.
class SoundFiles {
  public:
    // The sounds come from resources, which must outlive this object. An
    // empty folder name means the default folder.
    explicit SoundFiles(FaceResources& resources, const QString& folder = QString());
    ~SoundFiles();

    // "<user's cache folder>/TVK Software/ZTK/sounds", or "" when the platform
    // names no cache folder.
    static QString cacheFolder();

    // The file of a sound ("" for an unknown name or when it cannot be written).
    QString path(const QString& name);
    int writes() const { return writes_; }

    // A resolver for the Qt sound player, owning its own SoundFiles, made at
    // its first call.
    static std::function<QString(const QString&)> resolver(FaceResources& resources);

  private:
    FaceResources& resources_;
    std::unique_ptr<QTemporaryDir> temp_;
    QString folder_;
    QHash<QString, QString> paths_;
    int writes_ = 0;
};
