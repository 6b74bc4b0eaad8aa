// A Qt input plugin for the tests that run the application itself as a child
// process: loaded through QT_QPA_GENERIC_PLUGINS=qxztk-typist:TEXT (and
// QT_PLUGIN_PATH), it waits until the application shows a window, types TEXT
// into it one key at a time, as a user at the keyboard would, and then writes
// "typed" on standard output. A "~" in TEXT types nothing: it waits until a
// modal window (a message box) is open. While one is open, keys go to it.
// Nothing of it is in the application: Qt loads input plugins into any
// program from the plugin path it is given.

#include <QCoreApplication>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Longer than the calculator's key release after a typed key (100 ms).
constexpr int kKeyMs = 250;

class Typist : public QObject {
  public:
    explicit Typist(const QString& text) : text_(text) {
        timer_.setInterval(kKeyMs);
        connect(&timer_, &QTimer::timeout, this, &Typist::step);
        timer_.start();
    }

  private:
    static QWindow* shownWindow() {
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible()) return w;
        return nullptr;
    }

    void step() {
        QWindow* window = shownWindow();
        if (!window) return;
        if (next_ == text_.size()) {
            timer_.stop();
            std::fputs("typed\n", stdout);
            std::fflush(stdout);
            return;
        }
        const QChar c = text_.at(next_);
        if (c == QLatin1Char('~')) {
            if (QGuiApplication::modalWindow()) ++next_;
            return;
        }
        ++next_;
        if (QWindow* modal = QGuiApplication::modalWindow()) window = modal;
        const int key = c == QLatin1Char('\r') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &release);
    }

    QString text_;
    qsizetype next_ = 0;
    QTimer timer_;
};

}  // namespace

class TypistPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "typist.json")

  public:
    QObject* create(const QString& key, const QString& text) override {
        if (key != QLatin1String("qxztk-typist")) return nullptr;
        return new Typist(text);
    }
};

#include "TypistPlugin.moc"
