#pragma once

#include <QAbstractButton>
#include <QObject>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

// Qt keeps the mouse and the keyboard from a window while a modal window
// opened after it stands over it: a question one of its handlers asked and
// waits inside for, a file chooser, another window of the workbench. It does
// not keep out assistive technology: a screen reader's press still reaches the
// window's buttons, tabs, pop-ups and keys, and their command would run inside
// the handler that waits, on the state that handler goes on with once the
// question is answered (a second Remove Module under the first one's question
// removes the next module as well; a key of the face runs the calculator
// inside a dialog's event loop, or behind the editor).
//
// So a command of a control enters through this gate, which refuses it, as Qt
// refuses the click, while a modal window stands over the control's window;
// nothing greys out. Every window wires its controls' commands through
// click(), toggle() and connect() below; a control that changed itself as it was
// pressed (a toggle, a tab, a pop-up's choice) shows again, at the refusal,
// what its window holds. The controls whose objects for assistive technology
// are the application's own (the face's keys, the tape's buttons) ask open()
// in their press action; the menu commands are gated where they are
// dispatched (AppActions).
namespace CommandGate {

// Whether control's window takes commands: no modal window stands over it,
// other than the window itself or one of its own.
bool open(const QWidget& control);

// Puts back the state a press toggled on a checkable button, unannounced.
void untoggle(QAbstractButton& button);

// Connects a command signal of control to command (called with the signal's
// arguments, or with none when it takes none), which runs only while
// control's window takes commands; refused, when given, runs instead.
template <typename Control, typename Signal, typename Command>
QMetaObject::Connection connect(Control* control, Signal signal, const QObject* context,
                                Command command, std::function<void()> refused = {}) {
    return QObject::connect(
        control, signal, context,
        [control, command = std::move(command), refused = std::move(refused)](auto... args) {
            if (!open(*control)) {
                if (refused) refused();
            } else if constexpr (std::is_invocable_v<const Command&, decltype(args)...>) {
                std::invoke(command, args...);
            } else if constexpr (std::is_invocable_v<const Command&>) {
                std::invoke(command);
            }
        });
}

// Connects button's clicked() to command, as connect() does; a checkable
// button that a refused press toggled is toggled back.
template <typename Command>
QMetaObject::Connection click(QAbstractButton* button, const QObject* context, Command command) {
    return connect(button, &QAbstractButton::clicked, context, std::move(command),
                   [button] { untoggle(*button); });
}

// Connects a checkable button's toggled() to command, as connect() does. A
// click, Space and assistive technology's toggle action all come through it:
// the toggle action changes the state without a click, so a command on
// clicked() alone would leave the button pressed and its command undone. A
// refused toggle is put back. Code that sets the state itself blocks the
// button's signals.
template <typename Command>
QMetaObject::Connection toggle(QAbstractButton* button, const QObject* context, Command command) {
    return connect(button, &QAbstractButton::toggled, context, std::move(command),
                   [button] { untoggle(*button); });
}

}  // namespace CommandGate
