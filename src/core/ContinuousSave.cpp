#include "core/ContinuousSave.h"

#include "core/Machine.h"
#include "core/Timer.h"

#include <algorithm>

namespace {

// What the files keep of a change notice: the calculator's state, and the
// face's scale and layout, which the preferences hold. A redraw alone (a
// message scrolling, a catalog stepping) changes nothing of them.
constexpr Aspects kKept = MachineChanges::kCalculatorState | Aspect::FaceShape;

}  // namespace

ContinuousSave::ContinuousSave(Machine& m, Files files)
    : m_(m), files_(std::move(files)), timer_(m.timers().createTimer()) {
    timer_->action = [this] { due(); };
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
    tape_ = &m_.tape;
    tape_->addListener(this);
}

void ContinuousSave::stop() {
    running_ = false;
    timer_->stop();
    if (tape_) tape_->removeListener(this);
    tape_ = nullptr;
}

bool ContinuousSave::pending() const {
    return timer_->isActive();
}

void ContinuousSave::changed(Aspects what) {
    if (!running_ || !(what & kKept)) return;
    memoryChanged_ = true;
    arm();
}

void ContinuousSave::settingsChanged() {
    changed(Aspect::Flags);
}

void ContinuousSave::tapeChanged() {
    if (!running_) return;
    tapeChanged_ = true;
    arm();
}

void ContinuousSave::arm() {
    if (!timer_->isActive()) {
        armIn(kDelayMs);
        return;
    }
    // A save put off while a program ran comes a moment after it stopped.
    // While it runs, this is all its ticks ever do here.
    if (m_.sim.bRun || failures_ > 0) return;
    if (dueAt_ - m_.timers().nowMs() > kDelayMs) armIn(kDelayMs);
}

void ContinuousSave::armIn(qint64 ms) {
    dueAt_ = m_.timers().nowMs() + ms;
    timer_->start(int(ms), Timer::Mode::Single);
}

void ContinuousSave::due() {
    if (!running_) return;
    const qint64 now = m_.timers().nowMs();
    if (m_.sim.bRun && lastSave_ && now - *lastSave_ < kRunSpacingMs) {
        armIn(*lastSave_ + kRunSpacingMs - now);
        return;
    }
    save();
}

void ContinuousSave::save() {
    lastSave_ = m_.timers().nowMs();
    bool failed = false;
    if (memoryChanged_) {
        memoryChanged_ = false;
        QByteArray image = files_.memoryImage ? files_.memoryImage() : QByteArray();
        // A state the file cannot hold whole is left to the quit, which says why.
        if (!image.isEmpty() && image != written_) {
            if (files_.writeMemory && files_.writeMemory(image)) {
                written_ = std::move(image);
            } else {
                memoryChanged_ = true;
                failed = true;
            }
        }
    }
    if (tapeChanged_) {
        tapeChanged_ = false;
        if (!files_.writeTape || !files_.writeTape()) {
            tapeChanged_ = true;
            failed = true;
        }
    }
    if (!failed) {
        failures_ = 0;
        // A running program tells of no change until it stops: while it
        // runs, the memory is taken to change all along.
        if (m_.sim.bRun) {
            memoryChanged_ = true;
            armIn(kRunSpacingMs);
        }
        return;
    }
    // Tried again later each time: a folder that stays read-only costs a
    // wakeup every few minutes at most.
    const qint64 wait =
        std::min<qint64>(qint64(kRunSpacingMs) << std::min(failures_, 4), kRetryMaxMs);
    ++failures_;
    armIn(wait);
}
