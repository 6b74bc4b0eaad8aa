// qxztk-icon FOLDER
//
// Writes the application icon at every usual size into FOLDER, laid out as a
// desktop icon theme expects it: FOLDER/<n>x<n>/apps/qxztk.png. The build
// runs it, and cmake --install copies the folder into share/icons/hicolor.

#include "shell/AppIcon.h"

#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        QTextStream(stderr) << "usage: qxztk-icon FOLDER\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    for (int size : AppIcon::kSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString path = root.filePath(folder + QStringLiteral("/qxztk.png"));
        if (!root.mkpath(folder) || !AppIcon::picture(size).save(path)) {
            QTextStream(stderr) << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
