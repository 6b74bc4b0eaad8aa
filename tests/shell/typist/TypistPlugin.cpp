// A Qt input plugin for the tests that run the application itself as a child
// process: loaded through QT_QPA_GENERIC_PLUGINS=qxztk-typist:SCRIPT (and
// QT_PLUGIN_PATH), it waits until the application shows a window, then works
// through SCRIPT one step at a time, as a user at the keyboard would, and
// writes "typed" on standard output at its end. Nothing of it is in the
// application: Qt loads input plugins into any program from the plugin path
// it is given.
//
// SCRIPT is text to type, one key per character ("\r" is Return), with steps
// in braces between:
//   {Escape}, {Enter}, {Tab}, ...  the key of that name
//   {menu:Programs/Show Editor}    chooses that item of the window's menu bar
//   {focus:lbCode}                 puts the keyboard focus on the control of
//                                  that name, as a click on it would
//   {box}                          waits for a message box and writes its
//                                  text on standard output: "box: TEXT", its
//                                  line ends as " | "
//   {window}                       writes where the window with the menu bar
//                                  stands: "window: X,Y WxH" (its content)
//   {window:WMemory}               the same of the window of that name, once
//                                  it shows: "window WMemory: X,Y WxH"
//   {move:X Y}, {move:WMemory X Y} moves that window's content there, as a
//                                  drag by the user would (no comma: Qt
//                                  splits the plugin's argument at commas)
//   {checked:View}                 writes the items of that menu of the
//                                  window's menu bar that carry a check mark:
//                                  "checked: Normal Size|Show Paper Tape"
//   ~                              waits until a modal window is open
//   {file:PATH}                    waits until the test has made PATH
//   {thread}                       from here on, each key is typed between two
//                                  events of the application, and another
//                                  thread delivers an event of its own right
//                                  after it, before the application's next
//                                  one (as a screen reader's bus may)
// While a modal window is open, keys go to it.
// A step whose window, item or control is not there yet is tried again.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Longer than the calculator's key release after a typed key (100 ms).
constexpr int kKeyMs = 250;

class Typist : public QObject {
  public:
    explicit Typist(const QString& script) {
        for (qsizetype i = 0; i < script.size(); ++i) {
            if (script.at(i) == QLatin1Char('{')) {
                const qsizetype end = script.indexOf(QLatin1Char('}'), i);
                if (end > i) {
                    steps_ << script.mid(i, end - i + 1);
                    i = end;
                    continue;
                }
            }
            steps_ << QString(script.at(i));
        }
        timer_.setInterval(kKeyMs);
        connect(&timer_, &QTimer::timeout, this, &Typist::step);
        timer_.start();
    }

  private:
    static QWindow* shownWindow() {
        if (QWindow* modal = QGuiApplication::modalWindow()) return modal;
        if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible()) return w;
        return nullptr;
    }

    // Posted rather than sent: a key that opens a modal question returns
    // only when the question closes.
    static void press(QWindow* window, int key, const QString& text) {
        QCoreApplication::postEvent(window,
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(window,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }

    // The key pressed as the event loop turns, outside any event, and an
    // event of another thread's own delivered before the loop goes on.
    void pressBetweenEvents(QWindow* window, int key, const QString& text) {
        QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
        connect(
            loop, &QAbstractEventDispatcher::aboutToBlock, this,
            [w = QPointer<QWindow>(window), key, text] {
                if (!w) return;
                QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
                QCoreApplication::sendEvent(w, &down);
                QThread* other = QThread::create([] {
                    QObject own;
                    QEvent event(QEvent::User);
                    QCoreApplication::sendEvent(&own, &event);
                });
                other->start();
                other->wait();
                delete other;
                QCoreApplication::postEvent(
                    w, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
            },
            Qt::SingleShotConnection);
    }

    static QAction* menuItem(const QString& path) {
        const QStringList names = path.split(QLatin1Char('/'));
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            for (QMenuBar* bar : top->findChildren<QMenuBar*>()) {
                QList<QAction*> actions = bar->actions();
                QAction* found = nullptr;
                for (const QString& name : names) {
                    found = nullptr;
                    for (QAction* a : actions)
                        if (a->text() == name) found = a;
                    if (!found) break;
                    actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
                }
                if (found && found->isEnabled()) return found;
            }
        }
        return nullptr;
    }

    // The menu bar of the window that shows one.
    static QMenuBar* shownBar() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible())
                if (auto* bar = top->findChild<QMenuBar*>(); bar && bar->window() == top)
                    return bar;
        return nullptr;
    }

    // The window of that object name once it shows, the one with the menu
    // bar for no name.
    static QWidget* named(const QString& name) {
        if (name.isEmpty()) {
            QMenuBar* bar = shownBar();
            return bar ? bar->window() : nullptr;
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->objectName() == name) return top;
        return nullptr;
    }

    static void say(const QString& line) {
        std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
        std::fflush(stdout);
    }

    static QMessageBox* shownBox() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) return box;
        return nullptr;
    }

    // Runs one step; false when it has to be tried again.
    bool run(QWindow* window, const QString& step) {
        if (step == QLatin1String("~")) return QGuiApplication::modalWindow() != nullptr;
        if (step.size() == 1) {
            const QChar c = step.at(0);
            const int key =
                c == QLatin1Char('\r') ? int(Qt::Key_Return) : int(c.toUpper().unicode());
            if (withThread_)
                pressBetweenEvents(window, key, step);
            else
                press(window, key, step);
            return true;
        }
        const QString body = step.mid(1, step.size() - 2);
        if (body.startsWith(QLatin1String("menu:"))) {
            QAction* item = menuItem(body.mid(5));
            if (!item) return false;
            QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
            return true;
        }
        if (body.startsWith(QLatin1String("focus:"))) {
            for (QWidget* w : QApplication::allWidgets()) {
                if (w->objectName() == body.mid(6) && w->isVisible()) {
                    w->activateWindow();
                    w->setFocus(Qt::MouseFocusReason);
                    return true;
                }
            }
            return false;
        }
        if (body.startsWith(QLatin1String("file:"))) return QFileInfo::exists(body.mid(5));
        if (body == QLatin1String("thread")) {
            withThread_ = true;
            return true;
        }
        if (body == QLatin1String("window") || body.startsWith(QLatin1String("window:"))) {
            const QString name = body.section(QLatin1Char(':'), 1);
            QWidget* top = named(name);
            if (!top) return false;
            const QRect r = top->geometry();
            say(QStringLiteral("window%1: %2,%3 %4x%5")
                    .arg(name.isEmpty() ? QString() : QLatin1Char(' ') + name)
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height()));
            return true;
        }
        if (body.startsWith(QLatin1String("move:"))) {
            QStringList words = body.mid(5).split(QLatin1Char(' '));
            const QString name = words.size() == 3 ? words.takeFirst() : QString();
            QWidget* top = named(name);
            if (!top || words.size() != 2) return false;
            const QStringList& xy = words;
            top->move(QPoint(xy[0].toInt(), xy[1].toInt()) - top->geometry().topLeft() +
                      top->pos());
            return true;
        }
        if (body.startsWith(QLatin1String("checked:"))) {
            QMenuBar* bar = shownBar();
            if (!bar) return false;
            for (QAction* a : bar->actions()) {
                if (a->text() != body.mid(8) || !a->menu()) continue;
                QStringList checked;
                for (QAction* item : a->menu()->actions())
                    if (item->isChecked()) checked << item->text();
                // The items are made after the first frame.
                if (a->menu()->actions().isEmpty()) return false;
                say(QStringLiteral("checked: ") + checked.join(QLatin1Char('|')));
                return true;
            }
            return false;
        }
        if (body == QLatin1String("box")) {
            QMessageBox* box = shownBox();
            if (!box) return false;
            // As it reads: without the zero-width spaces that let a long
            // name break over lines.
            QString text = box->text().remove(QChar(0x200B));
            text.replace(QLatin1Char('\n'), QLatin1String(" | "));
            std::fputs(qPrintable(QStringLiteral("box: ") + text + QLatin1Char('\n')), stdout);
            std::fflush(stdout);
            return true;
        }
        const QKeySequence key = QKeySequence::fromString(body);
        if (key.isEmpty()) return true;
        static const QHash<int, QString> texts = {{Qt::Key_Escape, QStringLiteral("\x1b")},
                                                  {Qt::Key_Return, QStringLiteral("\r")},
                                                  {Qt::Key_Enter, QStringLiteral("\r")},
                                                  {Qt::Key_Tab, QStringLiteral("\t")},
                                                  {Qt::Key_Space, QStringLiteral(" ")}};
        const int code = key[0].key();
        press(window, code, texts.value(code));
        return true;
    }

    void step() {
        QWindow* window = shownWindow();
        if (!window) return;
        if (next_ == steps_.size()) {
            timer_.stop();
            std::fputs("typed\n", stdout);
            std::fflush(stdout);
            return;
        }
        if (run(window, steps_.at(next_))) ++next_;
    }

    QStringList steps_;
    qsizetype next_ = 0;
    bool withThread_ = false;
    QTimer timer_;
};

}  // namespace

class TypistPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "typist.json")

  public:
    QObject* create(const QString& key, const QString& script) override {
        if (key != QLatin1String("qxztk-typist")) return nullptr;
        return new Typist(script);
    }
};

#include "TypistPlugin.moc"
