#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

// A top-level window made of a plain QWidget (the calculator's host windows,
// the memory viewer) would read as Qt's default for such a widget, a client
// area, which AT-SPI gives readers as a "filler": a reader that looks for
// the window it is in, or lists the application's windows, finds none. This
// one reads as a window ("frame"), as Qt's own dialogs read as dialogs.
class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    // Installs, once for each class, the factory that gives this object to
    // every top-level widget of class Window (a Q_OBJECT class).
    template <class Window>
    static void installFor() {
        static const bool installed = (QAccessible::installFactory(&factory<Window>), true);
        Q_UNUSED(installed);
    }

  private:
    template <class Window>
    static QAccessibleInterface* factory(const QString&, QObject* object) {
        if (auto* window = qobject_cast<Window*>(object); window && window->isWindow())
            return new WindowAccessible(window);
        return nullptr;
    }
};
