#pragma once

// The application as a start opens it, its timers on a manual clock that a
// benchmark advances: a run's tick or the change notice (a timer of no
// delay) comes when the benchmark says, not at the machine's pace.

#include "core/ManualTimers.h"
#include "face/FaceResources.h"
#include "shell/App.h"

#include <memory>

class OpenedApp {
  public:
    OpenedApp() : app_(resources_, services(), Persistence{}) {
        app_.exitApplication = [](int) {};
        app_.Event_Open();
    }

    App& app() { return app_; }
    ManualTimers& clock() { return *clock_; }

  private:
    Services services() {
        Services s;
        auto clock = std::make_unique<ManualTimers>();
        clock_ = clock.get();
        s.timers = std::move(clock);
        return s;
    }

    FaceResources resources_;
    ManualTimers* clock_ = nullptr;
    App app_;
};
