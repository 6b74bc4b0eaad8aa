/*
 * Answers dialog calls at once: messages gather in messages_ until takeMessages hands them over,
 * and choosers return an empty path.
 */
#include "core/UnattendedDialogs.h"

void UnattendedDialogs::message(const QString& text) {
    messages_.append(text);
}

int UnattendedDialogs::ask(const QString&, const QStringList&, int dismissed, Icon) {
    return dismissed;
}

QString UnattendedDialogs::openFile(const QString&, const QString&, const QString&) {
    return {};
}

QString UnattendedDialogs::saveFile(const QString&, const QString&, const QString&,
                                    const QString&) {
    return {};
}

QStringList UnattendedDialogs::takeMessages() {
    QStringList taken;
    // The swap leaves messages_ empty, so no message is handed over twice.
    taken.swap(messages_);
    return taken;
}
