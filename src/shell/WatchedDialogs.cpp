/*
 * Forwards each call to the wrapped dialogs while a scoped counter lives on the stack, so that
 * count and callback stay paired even when the wrapped call throws.
 */
#include "shell/WatchedDialogs.h"

WatchedDialogs::WatchedDialogs(std::unique_ptr<Dialogs> dialogs, std::function<void()> changed)
    : dialogs_(std::move(dialogs)), changed_(std::move(changed)) {}

WatchedDialogs::Opened::Opened(WatchedDialogs& d) : d_(d) {
    // Counted before the callback, so open() is already true inside it; one dialog nested in
    // another steps the count 1, 2, 1, 0.
    ++d_.open_;
    if (d_.changed_) d_.changed_();
}

WatchedDialogs::Opened::~Opened() {
    --d_.open_;
    if (d_.changed_) d_.changed_();
}

void WatchedDialogs::message(const QString& text) {
    const Opened opened(*this);
    dialogs_->message(text);
}

int WatchedDialogs::ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) {
    const Opened opened(*this);
    // The answer is ready before opened is destroyed, so changed_ runs before the caller gets it.
    return dialogs_->ask(text, buttons, dismissed, icon);
}

QString WatchedDialogs::openFile(const QString& caption, const QString& filter,
                                 const QString& folder) {
    const Opened opened(*this);
    return dialogs_->openFile(caption, filter, folder);
}

QString WatchedDialogs::saveFile(const QString& caption, const QString& filter,
                                 const QString& defaultName, const QString& extension) {
    const Opened opened(*this);
    return dialogs_->saveFile(caption, filter, defaultName, extension);
}
