#pragma once

#include <QString>

#include <functional>
#include <memory>

class Timer;

// Whether the window tells the user that the continuous memory, or the paper
// tape, is not on disk: one notice for each file. A save that fails is tried
// again later without a word (ContinuousSave); while the configuration folder
// stays read-only or full, or the tape file's place holds something that is
// no file, every change since it stopped taking writes would go with a kill,
// a crash or a power cut. So once the saves have failed for kAfterMs on end,
// the notice says so, once, and stays; the first save that succeeds after
// that says that the file is saved again, for kSavedAgainMs, and the notice
// goes. A failure that a success follows within kAfterMs is never told.
//
// The window only shows what shown() is given: text() of both notices in its
// title's place, short enough to stay whole in the title bar of the narrowest
// face.
class UnsavedNotice {
  public:
    enum class State { None, Unsaved, SavedAgain };

    static constexpr int kAfterMs = 5000;
    static constexpr int kSavedAgainMs = 10000;

    // timer: one that no open dialog holds, as the saves' own.
    UnsavedNotice(std::unique_ptr<Timer> timer, std::function<void(State)> shown);
    ~UnsavedNotice();
    UnsavedNotice(const UnsavedNotice&) = delete;
    UnsavedNotice& operator=(const UnsavedNotice&) = delete;

    // A save of the file was tried: written, or not.
    void tried(bool written);

    // What the window shows for the memory's state and the tape's; "" when
    // both are None. A file not saved is told before one saved again.
    static QString text(State memory, State tape = State::None);

  private:
    void show(State state);
    void due();

    std::unique_ptr<Timer> timer_;
    std::function<void(State)> shown_;
    State state_ = State::None;
    // A save failed, and none has succeeded since.
    bool failing_ = false;
};
