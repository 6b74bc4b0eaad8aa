#include "core/Machine.h"

#include "core/EngineHooks.h"
#include "core/FaceView.h"
#include "core/ManualTimers.h"

#include <numbers>

namespace {

class SilentSound : public SoundPlayer {
  public:
    void play(const QString&) override {}
};

class SilentSpeaker : public Speaker {
  public:
    void say(const QString&, bool) override {}
};

class SilentBeep : public SystemBeep {
  public:
    void beep() override {}
};

// Without a user to ask, prompts take their default answer and file choosers
// are cancelled.
class NoDialogs : public Dialogs {
  public:
    void message(const QString&) override {}
    using Dialogs::ask;
    int ask(const QString&, const QStringList&, int, Icon) override { return 0; }
    using Dialogs::openFile;
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
};

class LocalClipboard : public Clipboard {
  public:
    QString text() const override { return text_; }
    void setText(const QString& text) override {
        text_ = text;
        // Plain text drops the lines copied earlier, so programLines() does not answer with lines
        // that belong to a replaced text.
        lines_.reset();
    }
    void setProgramLines(const QString& text, const QStringList& lines) override {
        text_ = text;
        lines_ = lines;
    }
    std::optional<QStringList> programLines() const override { return lines_; }

  private:
    QString text_;
    std::optional<QStringList> lines_;
};

// One object serves every machine without an engine, which lets engine_ point somewhere valid from
// construction on.
EngineHooks& noEngine() {
    static EngineHooks hooks;  // stateless: every hook does nothing
    return hooks;
}

std::unique_ptr<Timer> makeTimer(TimerFactory& factory, int periodMs) {
    auto timer = factory.createTimer();
    timer->setPeriod(periodMs);
    return timer;
}

}  // namespace

// The empty services are filled first because the gates are built on references to them, and
// timers_ comes before dialogs_ and changes_, which both take it.
Machine::Machine(Services services) : services_(std::move(services)), engine_(&noEngine()) {
    if (!services_.timers) services_.timers = std::make_unique<ManualTimers>();
    if (!services_.sound) services_.sound = std::make_unique<SilentSound>();
    if (!services_.speech) services_.speech = std::make_unique<SilentSpeaker>();
    if (!services_.beep) services_.beep = std::make_unique<SilentBeep>();
    if (!services_.dialogs) services_.dialogs = std::make_unique<NoDialogs>();
    if (!services_.clipboard) services_.clipboard = std::make_unique<LocalClipboard>();
    timers_ = std::make_unique<GatedTimers>(*services_.timers);
    dialogs_ = std::make_unique<GatedDialogs>(*services_.dialogs, *timers_);
    changes_ = std::make_unique<MachineChanges>(*timers_);

    sim.TNull = makeTimer(timers(), 1000);
    sim.TRun = makeTimer(timers(), 10);
    sim.TCatalog = makeTimer(timers(), 200);
    sim.TScroll = makeTimer(timers(), 100);
    sim.TKeyUp = makeTimer(timers(), 100);
    sim.TPause = makeTimer(timers(), 1000);
    sim.TPacking = makeTimer(timers(), 200);
    sim.TTone = makeTimer(timers(), 100);
}

// sim is declared before services_ and timers_, so left to member order its timers would be
// destroyed after both.
Machine::~Machine() {
    // Timers go before the factory that made them.
    sim.TNull.reset();
    sim.TRun.reset();
    sim.TCatalog.reset();
    sim.TScroll.reset();
    sim.TKeyUp.reset();
    sim.TPause.reset();
    sim.TPacking.reset();
    sim.TTone.reset();
}

void Machine::setEngine(EngineHooks* engine) {
    // Null puts the do-nothing hooks back, so engine() can be dereferenced at any time.
    engine_ = engine ? engine : &noEngine();
}

double Machine::DegK() const {
    // RAD is tested first and wins if both flags are set. In GRAD 100 units give 100 × pi/200 =
    // pi/2, as 90 do in degrees.
    if (flag(Flags::Rad)) return 1.0;
    if (flag(Flags::Grad)) return std::numbers::pi / 200.0;
    return std::numbers::pi / 180.0;
}
