#pragma once

#include "core/MachineChanges.h"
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
// A change (the machine's notice of a change to the calculator's state or
// the face's shape, or a row of the tape) arms one single-shot timer of the
// machine, kDelayMs on; later changes join that save rather than put it off,
// so a steady stream of them still saves every kDelayMs. A running program
// tells of no change until it stops, so while one runs a save comes every
// kRunSpacingMs, and no more often: the run's ticks never reach this code,
// and its changes only ever find the timer armed. At rest
// nothing is armed, so nothing is written and nothing wakes up. The timer is
// the machine's, so a save waits while a dialog is open, as every action of
// the machine does.
//
// The memory goes as the preferences file's bytes made from the machine as
// it stands, without changing it (an entry, a prompt, a run, a message and
// the power stay as they are), and only when they differ from the bytes last
// written; the tape only when a row changed. A save that fails is tried
// again later, each time later than the last, without a word: the quit
// tells the user as it always did.
class ContinuousSave : private TapeModel::Listener {
  public:
    struct Files {
        // The preferences file's bytes for the machine as it stands; empty
        // when they cannot be made.
        std::function<QByteArray()> memoryImage;
        // Writes them whole or not at all; false when not written.
        std::function<bool(const QByteArray&)> writeMemory;
        // Writes the paper tape whole or not at all; false when not written.
        std::function<bool()> writeTape;
    };

    static constexpr int kDelayMs = 1000;
    static constexpr int kRunSpacingMs = 30000;
    // The longest wait before a failed save is tried again.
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
    // Settings the preferences file keeps changed outside the machine's
    // notice (the preferences window): saved as a change of the memory is.
    void settingsChanged();
    // Whether a save waits on its timer.
    bool pending() const;

  private:
    void changed(Aspects what);
    // Something the files keep changed: a save is due kDelayMs after the
    // first change since the last save.
    void arm();
    void armIn(qint64 ms);
    // The timer's action.
    void due();
    void save();

    void rowsAboutToDrop(int) override {}
    void rowsDropped() override { tapeChanged(); }
    void rowAboutToAppend(int) override {}
    void rowAppended(int) override { tapeChanged(); }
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
    std::unique_ptr<Timer> timer_;
    QMetaObject::Connection connection_;
    TapeModel* tape_ = nullptr;
    bool running_ = false;
    bool memoryChanged_ = false;
    bool tapeChanged_ = false;
    // The bytes the preferences file holds, as far as this run knows.
    QByteArray written_;
    // When the timer falls due, and when the last save was made.
    qint64 dueAt_ = 0;
    std::optional<qint64> lastSave_;
    int failures_ = 0;
};
