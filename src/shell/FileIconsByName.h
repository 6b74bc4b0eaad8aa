#pragma once

#include <QFileIconProvider>

// The icons and type names of a file chooser's entries, told by each entry's
// name and kind (folder, file, drive) alone. Qt's own provider tells a file's
// type by its content where its name does not, and so opens and reads it
// while the chooser lists, completes or draws it: a file of /proc (kmsg), a
// FIFO or a device can hold that read for good, and the window with it.
// Nothing here opens a file.
class FileIconsByName : public QFileIconProvider {
  public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};
