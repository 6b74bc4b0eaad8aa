#include "core/ContinuousSave.h"

#include "core/Machine.h"
#include "core/Timer.h"

#include <QThread>

#include <algorithm>

namespace {

// What the files keep of a change notice: the calculator's state, and the
// face's scale and layout, which the preferences hold. A redraw alone (a
// message scrolling, a catalog stepping) changes nothing of them.
constexpr Aspects kKept = MachineChanges::kCalculatorState | Aspect::FaceShape;

}  // namespace

ContinuousSave::ContinuousSave(Machine& m, Files files)
    : m_(m),
      files_(std::move(files)),
      settleTimer_(m.timers().createTimer()),
      notice_(m.timers().createUngatedTimer(), files_.notice),
      tapeNotice_(m.timers().createUngatedTimer(), files_.tapeNotice) {
    memory_.timer = m.timers().createUngatedTimer();
    memory_.timer->action = [this] { saveMemory(); };
    tapeFile_.timer = m.timers().createUngatedTimer();
    tapeFile_.timer->action = [this] { saveTape(); };
    settleTimer_->action = [this] { settle(); };
    connection_ = QObject::connect(&m_.changes(), &MachineChanges::changed, &m_.changes(),
                                   [this](Aspects what) { changed(what); });
}

ContinuousSave::~ContinuousSave() {
    QObject::disconnect(connection_);
    stop();
}

void ContinuousSave::start() {
    if (running_) return;
    running_ = true;
    written_ = files_.memoryImage ? files_.memoryImage() : QByteArray();
    image_ = written_;
    imageStale_ = false;
    imageMarks_ = m_.changes().marks();
    tape_ = &m_.tape;
    tape_->addListener(this);
}

void ContinuousSave::stop() {
    running_ = false;
    memory_.timer->stop();
    tapeFile_.timer->stop();
    settleTimer_->stop();
    if (tape_) tape_->removeListener(this);
    tape_ = nullptr;
}

void ContinuousSave::rewrite(bool memory, bool tape) {
    if (!running_) return;
    if (memory) {
        written_.clear();
        touch(memory_, Change::Content);
    }
    if (tape) touch(tapeFile_, Change::Content);
}

bool ContinuousSave::pending() const {
    return memory_.timer->isActive() || tapeFile_.timer->isActive() || settleTimer_->isActive();
}

void ContinuousSave::changed(Aspects what) {
    if (!running_ || !(what & kKept)) return;
    // A notice while no program runs: a run that was going on has ended, and
    // the next one starts its spacing afresh.
    if (!m_.sim.bRun) {
        memory_.runSave.reset();
        tapeFile_.runSave.reset();
    }
    takeImage();
    touch(memory_, Change::Content);
}

void ContinuousSave::settingsChanged() {
    if (!running_) return;
    settingsPending_ = true;
    if (!settleTimer_->isActive()) settleTimer_->start(0, Timer::Mode::Single);
}

void ContinuousSave::placesChanged() {
    if (!running_) return;
    placesPending_ = true;
    if (!settleTimer_->isActive()) settleTimer_->start(0, Timer::Mode::Single);
}

void ContinuousSave::betweenEvents() {
    if (!running_ || !(m_.changes().pending() & kKept)) return;
    // Once for the event that marked: the many that may follow it before
    // the notice comes (the start's window events) have nothing to add.
    if (!imageStale_ && imageMarks_ == m_.changes().marks()) return;
    takeImage();
    touch(memory_, Change::Content);
}

void ContinuousSave::settle() {
    if (!running_ || !(settingsPending_ || placesPending_)) return;
    const Change how = settingsPending_ ? Change::Content : Change::Places;
    settingsPending_ = false;
    placesPending_ = false;
    takeImage();
    touch(memory_, how);
}

void ContinuousSave::takeImage() {
    // A run changes the machine all along without a word, and an image per
    // notice would cost it its pace: its saves take their own.
    if (m_.sim.bRun || !outsideDialogs()) {
        imageStale_ = true;
        return;
    }
    image_ = files_.memoryImage ? files_.memoryImage() : QByteArray();
    imageStale_ = false;
    imageMarks_ = m_.changes().marks();
}

bool ContinuousSave::outsideDialogs() const {
    // A dialog of the machine holds its timers; any other (a print dialog,
    // a drag) runs an event loop of its own inside the event loop, inside
    // the command that opened it.
    return !m_.timers().held() && QThread::currentThread()->loopLevel() <= 1;
}

void ContinuousSave::touch(Keeper& k, Change how) {
    const qint64 now = m_.timers().nowMs();
    qint64 at = now + kDelayMs;
    // Never more often than once each kRunSpacingMs while the saves fail or
    // a program runs.
    if (k.failures > 0 && k.lastTry)
        at = std::max(at, *k.lastTry + kRunSpacingMs);
    else if (m_.sim.bRun && k.runSave)
        at = std::max(at, *k.runSave + kRunSpacingMs);
    const bool putOff = how == Change::Places && (!k.changed || k.settling);
    k.changed = true;
    k.settling = putOff;
    if (k.timer->isActive() && !putOff && k.dueAt <= at) return;
    armAt(k, at);
}

void ContinuousSave::armAt(Keeper& k, qint64 at) {
    k.dueAt = at;
    k.timer->start(int(std::max<qint64>(0, at - m_.timers().nowMs())), Timer::Mode::Single);
}

void ContinuousSave::saveMemory() {
    if (!running_ || !memory_.changed) return;
    memory_.changed = false;
    memory_.settling = false;
    // Outside a dialog the machine stands between two events, whole; inside
    // one, the command that opened it may be half done, and the image of the
    // last event before it is what goes.
    const bool whole = outsideDialogs();
    QByteArray image = image_;
    bool behind = false;
    if (whole) {
        image = files_.memoryImage ? files_.memoryImage() : QByteArray();
        image_ = image;
        imageStale_ = m_.sim.bRun;
        imageMarks_ = m_.changes().marks();
    } else {
        behind = imageStale_;
    }
    // A state the file cannot hold whole makes no image: a save that failed,
    // as on a full disk, which the window tells and the quit explains.
    bool written = !image.isEmpty();
    if (written && image != written_) {
        written = files_.writeMemory && files_.writeMemory(image);
        if (written) written_ = std::move(image);
    }
    if (!written) memory_.changed = true;
    tried(memory_, written);
    notice_.tried(written);
    if (m_.sim.bRun) {
        // A running program tells of no change until it stops: while it
        // runs, the memory is taken to change all along, and a save that
        // failed is tried again at the run's pace rather than backed off.
        memory_.changed = true;
        armAt(memory_, m_.timers().nowMs() + kRunSpacingMs);
        // So is a tape that failed before the run and has backed off since:
        // a quiet run tells it of no change either.
        if (tapeFile_.changed && tapeFile_.failures > 0 &&
            (!tapeFile_.timer->isActive() || tapeFile_.dueAt > m_.timers().nowMs() + kRunSpacingMs))
            armAt(tapeFile_, m_.timers().nowMs() + kRunSpacingMs);
    }
    // A change the image does not hold yet: looked at again once the
    // dialog has closed.
    if (behind) settingsChanged();
}

void ContinuousSave::saveTape() {
    if (!running_ || !tapeFile_.changed) return;
    tapeFile_.changed = false;
    const bool written = files_.writeTape && files_.writeTape();
    if (!written) tapeFile_.changed = true;
    tried(tapeFile_, written);
    tapeNotice_.tried(written);
}

void ContinuousSave::tried(Keeper& k, bool written) {
    const qint64 now = m_.timers().nowMs();
    k.lastTry = now;
    if (written) {
        k.failures = 0;
        if (m_.sim.bRun) k.runSave = now;
        return;
    }
    // Later each time while nothing changes: a folder that stays read-only
    // costs a wakeup every few minutes at most. While a program runs, at its
    // pace: the run goes on changing what the files lack.
    const qint64 wait =
        m_.sim.bRun
            ? qint64(kRunSpacingMs)
            : std::min<qint64>(qint64(kRunSpacingMs) << std::min(k.failures, 4), kRetryMaxMs);
    ++k.failures;
    armAt(k, now + wait);
}

void ContinuousSave::tapeChanged() {
    if (!running_) return;
    touch(tapeFile_, Change::Content);
}
