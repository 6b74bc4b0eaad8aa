/*
 * Forwards each dialog to the current target with the timer gate held, and queues messages in
 * waiting_ while a timer's action runs. The other dialogs and divert() empty that queue through
 * showWaiting() before they go on.
 */
#include "core/GatedDialogs.h"

#include "core/GatedTimers.h"

GatedDialogs::GatedDialogs(Dialogs& dialogs, GatedTimers& gate) : dialogs_(&dialogs), gate_(gate) {}

void GatedDialogs::divert(Dialogs& to) {
    dialogs_ = &to;
    diverted_ = true;
    showWaiting();
}

void GatedDialogs::message(const QString& text) {
    waiting_.append(text);
    // Outside an action the message (and any left waiting by an action that
    // never returned) is shown now; a diverted one never waits.
    if (diverted_ || !gate_.inAction())
        showWaiting();
    else if (waiting_.size() == 1)
        gate_.afterAction([this] { showWaiting(); });
}

int GatedDialogs::ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) {
    showWaiting();
    GatedTimers::Hold hold(gate_);
    return dialogs_->ask(text, buttons, dismissed, icon);
}

QString GatedDialogs::openFile(const QString& caption, const QString& filter,
                               const QString& folder) {
    showWaiting();
    GatedTimers::Hold hold(gate_);
    return dialogs_->openFile(caption, filter, folder);
}

QString GatedDialogs::saveFile(const QString& caption, const QString& filter,
                               const QString& defaultName, const QString& extension) {
    showWaiting();
    GatedTimers::Hold hold(gate_);
    return dialogs_->saveFile(caption, filter, defaultName, extension);
}

// Each text leaves the queue before its dialog opens, so a message() call made meanwhile cannot
// show it twice. Texts added meanwhile are picked up by the same loop.
void GatedDialogs::showWaiting() {
    GatedTimers::Hold hold(gate_);
    while (!waiting_.isEmpty())
        dialogs_->message(waiting_.takeFirst());
}
