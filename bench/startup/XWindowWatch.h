#pragma once

#include <QSize>

#include <sys/types.h>

#include <cstdint>
#include <map>

struct xcb_connection_t;

// Watches an X server, as a user's eyes would, for the first window of one
// process: when it becomes viewable (mapped, with every ancestor mapped: the
// window manager's frame included) and when the process first draws into it
// (the DAMAGE extension's first report on it). Only the X server is asked,
// so the program watched is the shipped one, unchanged.
//
// Every window made after start() as a child of the root is watched; the
// process owns those whose _NET_WM_PID names it.
class XWindowWatch {
  public:
    struct Result {
        // Milliseconds from the time given to start(); negative when it did
        // not happen before the deadline.
        double viewableMs = -1;
        double drawnMs = -1;
        QSize size;  // the window's inner size
    };

    // Connects to the display the environment names; ok() false without one.
    XWindowWatch();
    ~XWindowWatch();
    XWindowWatch(const XWindowWatch&) = delete;
    XWindowWatch& operator=(const XWindowWatch&) = delete;

    bool ok() const { return connection_ != nullptr; }
    // Whether a window manager runs (it announces itself on the root).
    bool windowManager() const;

    // Forgets the windows of an earlier run and starts watching new ones.
    // Call it before the process starts; t0Ns is its launch time
    // (CLOCK_MONOTONIC).
    void start(std::int64_t t0Ns);
    // Waits until a window of pid is viewable and drawn, or until timeoutMs.
    Result waitFor(pid_t pid, int timeoutMs);
    // Takes the events that came in, so that they do not pile up while a
    // process runs on; returns at once.
    void drain();

  private:
    struct Window {
        bool checked = false;  // its owner is known
        bool ours = false;
        double viewableMs = -1;
        double drawnMs = -1;
    };

    void handle(void* event, double atMs, pid_t pid);
    void checkViewable(double atMs, pid_t pid);
    bool owned(std::uint32_t window, pid_t pid);
    std::uint32_t atom(const char* name) const;

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t pidAtom_ = 0;
    int damageEvent_ = -1;  // the first event code of DAMAGE; -1 without it
    std::int64_t t0Ns_ = 0;
    std::map<std::uint32_t, Window> windows_;
};
