#pragma once

// What the calculator asks of the application around it: menus, the memory
// viewer, the paper tape. Every hook does nothing by default, so a machine
// runs without any shell.
class ShellHooks {
  public:
    virtual ~ShellHooks() = default;
    // Rebuild the Select Program, Overlay and Module submenus.
    virtual void updMenuBar() {}
    // Refresh or show/hide the memory viewer when it is open.
    virtual void memViewRefresh() {}
    virtual void memViewSetVisible(bool /*visible*/) {}
    // The tape's trace setting (flag 21) changed.
    virtual void tapeModeChanged() {}
    // The scale, the layout or the printer (flag 55) changed under the face:
    // lay it out again and fit the host window to it.
    virtual void relayoutFace() {}
};
