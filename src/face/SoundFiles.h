#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class FaceResources;
class QTemporaryDir;

// The sounds as WAV files for a player that plays files: each sound is
// written once, on first use, into a folder of its own (by default a fresh
// temporary folder, removed with this object).
class SoundFiles {
  public:
    // The sounds come from resources, which must outlive this object. An
    // empty folder name means a fresh temporary folder.
    explicit SoundFiles(FaceResources& resources, const QString& folder = QString());
    ~SoundFiles();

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
