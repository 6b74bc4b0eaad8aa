#pragma once

#include "core/GatedDialogs.h"
#include "core/GatedTimers.h"
#include "core/KeptCopies.h"
#include "core/MachineChanges.h"
#include "core/Services.h"
#include "core/VarsCalculator.h"
#include "core/VarsSimulator.h"
#include "printer/model/TapeModel.h"

class EditorDrafts;
class EngineHooks;
class FaceView;

// The one calculator: its state and the platform services it talks through.
// Code receives it by reference; there is no other place where state lives.
class Machine {
  public:
    explicit Machine(Services services = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    VarsCalculator calc;
    VarsSimulator sim;
    // The paper tape; it belongs to the machine so that it outlives any face.
    TapeModel tape;
    // The copies of damaged files that the start puts aside while it reads
    // the files of the last run; the start keeps or undoes them at its end.
    KeptCopies kept;

    // Every timer of the machine comes from here, and every dialog goes
    // through here: while a dialog is open the timers are held (GatedTimers).
    GatedTimers& timers() { return *timers_; }
    SoundPlayer& sound() { return *services_.sound; }
    Speaker& speech() { return *services_.speech; }
    SystemBeep& beep() { return *services_.beep; }
    Dialogs& dialogs() { return *dialogs_; }
    // The run ends with no one there to answer: every dialog goes to to from
    // now on (GatedDialogs::divert).
    void divertDialogs(Dialogs& to) { dialogs_->divert(to); }
    Clipboard& clipboard() { return *services_.clipboard; }

    // The change notice the views follow: what changes the machine marks
    // what it changed here.
    MachineChanges& changes() { return *changes_; }

    // The face on screen, or none. Not owned. The engine tells it what to
    // draw at once (FaceView), ahead of the change notice.
    FaceView* view() const { return view_; }
    void setView(FaceView* view) { view_ = view; }
    // The key engine, for the built-in functions below it. Not owned; never
    // null.
    EngineHooks& engine() { return *engine_; }
    void setEngine(EngineHooks* engine);
    // The program editor's drafts while it is open, for the files that keep
    // the memory as it was last committed. Not owned; null while none.
    const EditorDrafts* drafts() const { return drafts_; }
    void setDrafts(const EditorDrafts* drafts) { drafts_ = drafts; }

    // Radians per unit of the angle mode, following flags 42 (GRAD) and 43 (RAD).
    double DegK() const;

    // Convenience for the flag table; n is 0..55 (checked in debug builds).
    bool flag(int n) const {
        Q_ASSERT_X(n >= 0 && n < Flags::kCount, "Machine::flag", "no such flag");
        return calc.Flag[size_t(n)];
    }
    void setFlag(int n, bool on) {
        Q_ASSERT_X(n >= 0 && n < Flags::kCount, "Machine::setFlag", "no such flag");
        calc.Flag[size_t(n)] = on;
    }

  private:
    Services services_;
    std::unique_ptr<GatedTimers> timers_;
    std::unique_ptr<GatedDialogs> dialogs_;
    // After the timers: it goes before them.
    std::unique_ptr<MachineChanges> changes_;
    FaceView* view_ = nullptr;
    EngineHooks* engine_;
    const EditorDrafts* drafts_ = nullptr;
};
