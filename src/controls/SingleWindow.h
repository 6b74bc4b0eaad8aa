#pragma once

#include <QPointer>

#include <utility>

// The workbench's windows (editor, key equivalences, preferences, About) stand
// once each: a command that asks for one while it is open gets the open one,
// and one made afresh after it closed (the windows delete themselves on
// close, which clears `open`). The window is created hidden; the caller shows
// it.
namespace SingleWindow {

template <class Window, class... Args>
Window* instance(QPointer<Window>& open, Args&&... args) {
    if (!open) open = new Window(std::forward<Args>(args)...);
    return open;
}

}  // namespace SingleWindow
