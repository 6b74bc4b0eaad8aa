/*
 * Asks the user for a file to save to, completes its extension, and asks about replacing only when
 * the completed name differs from the chosen one and exists.
 */
#include "core/SaveChooser.h"

#include "core/Dialogs.h"

#include <QFileInfo>

namespace SaveChooser {

QString choose(Dialogs& dialogs, const FileTypes::FileType& type, const QString& caption,
               const QString& defaultName) {
    const QString chosen = dialogs.saveFile(caption, type.filter(), defaultName, type.extension);
    if (chosen.isEmpty()) return {};
    const QString path = type.withExtension(chosen);
    if (path == chosen || !QFileInfo::exists(path)) return path;
    const QString question = QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                 .arg(QFileInfo(path).fileName());
    const int answer = dialogs.ask(question, {QStringLiteral("Replace"), QStringLiteral("Cancel")});
    // Only button 0, Replace, gives the path; any other answer returns the empty string that means
    // cancelled.
    return answer == 0 ? path : QString();
}

}  // namespace SaveChooser
