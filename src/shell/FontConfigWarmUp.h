#pragma once

#include <thread>

// Reads the system's font configuration on a thread of its own while the
// application connects to the display and reads its preferences: the first
// text a start measures (the menu bar's titles) would otherwise wait for
// it. Qt asks the library for the same configuration later and finds it read.
class FontConfigWarmUp {
  public:
    FontConfigWarmUp();
    // Waits for the reading.
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

  private:
    std::thread reading_;
};
