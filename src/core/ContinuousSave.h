#pragma once

#include "core/MachineChanges.h"
#include "core/UnsavedNotice.h"
#include "printer/model/TapeModel.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

class Machine;
class Timer;

// Keeps the continuous memory and the paper tape on disk a moment after they
// change, in the files the quit writes, so that a run that never reaches its
// quit (a crash, a kill, a power cut) loses its last seconds, not the
// session. The quit still saves as it always did; this keeps the same files
// current in between.
//
// The two files are kept apart, each with its own timer: the preferences
// file (the memory, the settings and the window places) and the tape. A
// change arms its file's timer kDelayMs on; later changes join that save
// rather than put it off, so a steady stream of them still saves every
// kDelayMs. Window places are the exception: a window dragged across the
// screen moves many times a second, and its save waits until it has stood
// still for kDelayMs. At rest nothing is armed, so nothing is written and
// nothing wakes up.
//
// A running program tells of no change until it stops, so while one runs
// its file is saved every kRunSpacingMs, and no more often; the first save
// of a run comes kDelayMs after the change that armed it, so what was
// changed just before the run started is on disk a moment later, as at rest.
// A run counts as a change all along: a save of it that fails is tried again
// every kRunSpacingMs while it runs, never backed off, and so is the tape
// whose save failed before, although a run that prints nothing leaves it as
// it is.
//
// The timers are not the machine's: a dialog left open (a file chooser, the
// print window) holds every timer of the machine, but not these. What is
// written then is the preferences file's bytes as they were at the end of
// the last event outside any dialog (taken at each change notice, which
// comes only there, or at the start of the next event: betweenEvents()),
// never a state that the command which opened the dialog has half changed.
// A change that no such image holds yet is looked at again once the dialog
// has closed.
//
// The memory goes as the preferences file's bytes made from the machine as
// it stands, without changing it (an entry, a prompt, a run, a message and
// the power stay as they are; an entry open is written as ENTER would close
// it, Files::memoryImage), and only when they differ from the bytes last
// written; the tape only when a row changed. A save that fails is tried
// again later without a word, each time later while nothing changes (the
// quit tells the user as it always did); a new change is tried again within
// kRunSpacingMs of the last try, and no sooner, and the first save that
// succeeds returns its file to the rhythm of kDelayMs. The window is told
// when the memory or the tape has not been written for a while, and when it
// is again (UnsavedNotice, one for each).
class ContinuousSave : private TapeModel::Listener {
  public:
    struct Files {
        // The preferences file's bytes for the machine as it stands; empty
        // when they cannot be made, which counts as a save that failed.
        std::function<QByteArray()> memoryImage;
        // Writes them whole or not at all; false when not written.
        std::function<bool(const QByteArray&)> writeMemory;
        // Writes the paper tape whole or not at all; false when not written.
        std::function<bool()> writeTape;
        // What the window says of the memory's saves, and of the tape's.
        std::function<void(UnsavedNotice::State)> notice;
        std::function<void(UnsavedNotice::State)> tapeNotice;
    };

    static constexpr int kDelayMs = 1000;
    static constexpr int kRunSpacingMs = 30000;
    // The longest wait before a failed save is tried again while nothing
    // changes.
    static constexpr int kRetryMaxMs = 480000;

    ContinuousSave(Machine& m, Files files);
    ~ContinuousSave() override;
    ContinuousSave(const ContinuousSave&) = delete;
    ContinuousSave& operator=(const ContinuousSave&) = delete;

    // The start is over: what the machine holds now is what the files hold,
    // and from now on its changes are saved.
    void start();
    // The run ends: nothing more is saved from here on (the end saves the
    // files itself).
    void stop();
    // Files the start kept aside, as it could not read them whole: each is
    // written anew a moment later, from what the machine holds.
    void rewrite(bool memory, bool tape);
    // Settings the preferences file keeps changed outside the machine's
    // notice (the preferences window, a menu command): saved as a change of
    // the memory is, once the event that changed them is over.
    void settingsChanged();
    // A window whose place the preferences file keeps moved, was resized,
    // opened or closed.
    void placesChanged();
    // The application stands between two events, outside any dialog. The
    // change notice comes on a timer after the event that made the change,
    // and keys typed quickly may come first: 777 ENTER and Ctrl+O at once
    // open the file chooser with ENTER's notice still waiting, and held.
    // What the notice would have seen is taken here instead.
    void betweenEvents();
    // Whether a save waits on a timer.
    bool pending() const;

  private:
    // One file kept current.
    struct Keeper {
        std::unique_ptr<Timer> timer;
        // Something it keeps changed since it was last written.
        bool changed = false;
        // Only window places changed: the next move puts the save off.
        bool settling = false;
        qint64 dueAt = 0;
        // Failed tries in a row, and when the last try was made.
        int failures = 0;
        std::optional<qint64> lastTry;
        // The last save made while the program now running ran.
        std::optional<qint64> runSave;
    };
    enum class Change { Content, Places };

    void changed(Aspects what);
    // A change of the preferences file outside the machine's notice: looked
    // at once the current event is over, outside any dialog.
    void settle();
    // The image of the machine as it stands, for a save made while a dialog
    // is open; none while a program runs (it changes all along).
    void takeImage();
    // No dialog is open: the machine stands between two whole events.
    bool outsideDialogs() const;
    void touch(Keeper& k, Change how);
    void armAt(Keeper& k, qint64 at);
    void saveMemory();
    void saveTape();
    // After a try: back to rest, on to the run's next save, or a retry.
    void tried(Keeper& k, bool written);

    void rowsAboutToDrop(int) override {}
    void rowsDropped() override { tapeChanged(); }
    void rowsAboutToAppend(int, int) override {}
    void rowsAppended() override { tapeChanged(); }
    void rowsAboutToRemove(int, int) override {}
    void rowsRemoved() override { tapeChanged(); }
    void cellChanged(int, int) override { tapeChanged(); }
    void aboutToReset() override {}
    void reset() override { tapeChanged(); }
    void currentRowChanged(int) override {}
    void tapeDestroyed() override { tape_ = nullptr; }
    void tapeChanged();

    Machine& m_;
    Files files_;
    Keeper memory_;
    Keeper tapeFile_;
    // The machine's own timer (held while a dialog is open) that runs
    // settle() once the current event is over.
    std::unique_ptr<Timer> settleTimer_;
    QMetaObject::Connection connection_;
    TapeModel* tape_ = nullptr;
    UnsavedNotice notice_;
    UnsavedNotice tapeNotice_;
    bool running_ = false;
    // What settle() has to look at.
    bool settingsPending_ = false;
    bool placesPending_ = false;
    // The bytes the preferences file holds, as far as this run knows.
    QByteArray written_;
    // The bytes of the machine at the end of the last event outside any
    // dialog that changed it, and whether a change came after them.
    QByteArray image_;
    bool imageStale_ = false;
    // The machine's marks when image_ was taken.
    quint64 imageMarks_ = 0;
};
