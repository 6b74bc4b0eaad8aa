/*
 * Turns the outcomes of repeated saves into a notice that appears late and goes by itself. tried()
 * notes each outcome and starts or stops the timer, due() decides at its end what to show, and
 * show() passes on real changes of state only. The wait before Unsaved and the life of SavedAgain
 * share that one timer, so failing_ tells due() which applies.
 */
#include "core/UnsavedNotice.h"

#include "core/Timer.h"

UnsavedNotice::UnsavedNotice(std::unique_ptr<Timer> timer, std::function<void(State)> shown)
    : timer_(std::move(timer)), shown_(std::move(shown)) {
    timer_->action = [this] { due(); };
}

UnsavedNotice::~UnsavedNotice() {
    timer_->stop();
}

void UnsavedNotice::tried(bool written) {
    if (!written) {
        // Counted from the first failure: later ones change nothing.
        if (failing_) return;
        failing_ = true;
        // Once Unsaved is shown it stays until a save succeeds, so no wait is needed.
        if (state_ != State::Unsaved) timer_->start(kAfterMs, Timer::Mode::Single);
        return;
    }
    const bool wasFailing = failing_;
    failing_ = false;
    if (state_ == State::Unsaved) {
        show(State::SavedAgain);
        timer_->start(kSavedAgainMs, Timer::Mode::Single);
    } else if (wasFailing && state_ == State::None) {
        // Saved again before anything was said: nothing to say.
        timer_->stop();
    }
}

// failing_ comes first: after a failure during SavedAgain, the notice turns to Unsaved rather than
// going.
void UnsavedNotice::due() {
    if (failing_)
        show(State::Unsaved);
    else if (state_ == State::SavedAgain)
        show(State::None);
}

void UnsavedNotice::show(State state) {
    if (state == state_) return;
    state_ = state;
    if (shown_) shown_(state);
}

QString UnsavedNotice::text(State memory, State tape) {
    if (memory == State::Unsaved && tape == State::Unsaved)
        return QStringLiteral("Memory, tape not saved");
    if (memory == State::Unsaved) return QStringLiteral("Memory not saved");
    if (tape == State::Unsaved) return QStringLiteral("Tape not saved");
    if (memory == State::SavedAgain && tape == State::SavedAgain)
        return QStringLiteral("Memory, tape saved again");
    if (memory == State::SavedAgain) return QStringLiteral("Memory saved again");
    if (tape == State::SavedAgain) return QStringLiteral("Tape saved again");
    return {};
}
