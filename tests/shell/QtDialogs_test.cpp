#include "shell/QtDialogs.h"
#include "controls/ScreenFit.h"
#include "support/AccessibleEvents.h"
#include "support/AccessibleWalk.h"
#include "support/TestMachine.h"
#include "windows/host/WMain.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

namespace {

// Answers the question box that QtDialogs opens next by a key.
void pressInNextBox(Qt::Key key) {
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(qobject_cast<QMessageBox*>(box), nullptr);
        QTest::keyClick(box, key);
    });
}

// Reads the chooser that opens next once it has listed path, and closes it.
void readChooserAt(const QString& path, std::function<void(QFileDialog*)> read) {
    QTimer::singleShot(0, [path, read = std::move(read)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
                         [path, read, dialog](const QString& loaded) {
                             if (loaded != path) return;
                             // Once the views have laid the entries out.
                             QTimer::singleShot(0, dialog, [read, dialog] {
                                 read(dialog);
                                 dialog->reject();
                             });
                         });
    });
}

}  // namespace

// Return takes the first button; Escape (like the close box) the button the
// caller names as the one that goes no further, the last unless it says so.
TEST(QtDialogsTest, ReturnTakesTheFirstButtonAndEscapeTheDismissingOne) {
    const QStringList buttons{QStringLiteral("Stop"), QStringLiteral("Continue")};
    const struct {
        const char* name;
        Qt::Key key;
        int dismissed;
        int answer;
    } cases[] = {
        {"Return", Qt::Key_Return, 1, 0},
        {"Escape, dismissed by the last", Qt::Key_Escape, 1, 1},
        {"Escape, dismissed by the first", Qt::Key_Escape, 0, 0},
    };
    QtDialogs dialogs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pressInNextBox(c.key);
        EXPECT_EQ(dialogs.ask(QStringLiteral("Error"), buttons, c.dismissed), c.answer);
    }
}

// A question whose answer may lose work shows the caution icon; any other
// the question mark.
TEST(QtDialogsTest, TheBoxShowsTheIconItIsAskedWith) {
    const struct {
        const char* name;
        std::optional<Dialogs::Icon> icon;
        QMessageBox::Icon shown;
    } cases[] = {
        {"unsaid", std::nullopt, QMessageBox::Question},
        {"question", Dialogs::Icon::Question, QMessageBox::Question},
        {"caution", Dialogs::Icon::Caution, QMessageBox::Warning},
    };
    QtDialogs dialogs;
    const QStringList buttons{QStringLiteral("Exit"), QStringLiteral("Cancel")};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<QMessageBox::Icon> shown;
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->icon();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        const QString text = QStringLiteral("Continue closing the application ?");
        const int answer =
            c.icon ? dialogs.ask(text, buttons, *c.icon) : dialogs.ask(text, buttons);
        EXPECT_EQ(answer, 1);
        EXPECT_EQ(shown, c.shown);
    }
}

// A box opens over the window it is about: a modal window that stands, the
// window the user works in, the one worked in before when that one has just
// closed (a box just answered, a chooser, a window), and the calculator's
// when no window it knows of shows. Never at the centre of the screen, far
// from them all.
TEST(QtDialogsTest, ABoxOpensOverTheWindowItIsAbout) {
    TestMachine t;
    t.settings.WCoord[0] = 100;
    t.settings.WCoord[1] = 100;
    WMain calculator(*t, t.settings, [] { return false; });
    calculator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&calculator));
    // Made after the calculator was worked in: it knows of no window yet.
    QtDialogs dialogs;
    QWidget first;
    first.setGeometry(700, 1200, 300, 200);
    QWidget other;
    other.setGeometry(1500, 900, 300, 200);
    QDialog modal;
    modal.setGeometry(2400, 1600, 300, 200);
    const auto workIn = [](QWidget& window) {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    };

    const auto boxOver = [&dialogs]() -> std::pair<QWidget*, int> {
        QWidget* parent = nullptr;
        int off = -1;
        QTimer::singleShot(0, [&parent, &off] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            parent = box->parentWidget();
            if (parent)
                off = (box->frameGeometry().center() - parent->frameGeometry().center())
                          .manhattanLength();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        dialogs.ask(QStringLiteral("Continue closing the application ?"),
                    {QStringLiteral("Exit"), QStringLiteral("Cancel")});
        return {parent, off};
    };
    const struct {
        const char* name;
        std::function<void()> step;
        QWidget* over;
    } cases[] = {
        {"no window worked in shows",
         [&] {
             auto* gone = new QWidget;
             workIn(*gone);
             delete gone;
         },
         &calculator},
        {"the window worked in", [&] { workIn(first); }, &first},
        {"another worked in", [&] { workIn(other); }, &other},
        {"the one worked in before, the other closed", [&] { other.close(); }, &first},
        {"a modal window",
         [&] {
             modal.setModal(true);
             modal.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
         },
         &modal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.step();
        const auto [parent, off] = boxOver();
        EXPECT_EQ(parent, c.over) << (parent ? parent->metaObject()->className() : "none");
        EXPECT_GE(off, 0);
        EXPECT_LE(off, 20);
    }
}

// Before any window shows (the messages of the start), a box stands over
// the place the calculator will open, inside the screen.
TEST(QtDialogsTest, ABoxBeforeAnyWindowStandsOverTheCalculatorsPlace) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // On the screen, and half past its right edge.
    const QRect places[] = {QRect(area.topLeft() + QPoint(100, 80), QSize(420, 700)),
                            QRect(area.topRight() + QPoint(-150, 80), QSize(300, 700))};
    for (const QRect& place : places) {
        QtDialogs dialogs;
        dialogs.placeBeforeWindows([&place] { return place; });
        QRect frame;
        QWidget* parent = nullptr;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            frame = box->frameGeometry();
            parent = box->parentWidget();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        dialogs.message(QStringLiteral("Can't Load preferences !"));
        EXPECT_EQ(parent, nullptr);
        EXPECT_TRUE(area.contains(frame));
        EXPECT_LE(std::abs(frame.center().y() - place.center().y()), 20);
        if (area.contains(place))
            EXPECT_LE(std::abs(frame.center().x() - place.center().x()), 20);
        else
            EXPECT_EQ(frame.right(), area.right());
    }
}

namespace {

// Every text the accessibility tree gives of node and what it holds.
QStringList textsRead(QAccessibleInterface* node, int depth = 0) {
    if (!node || !node->isValid() || depth > 16) return {};
    QStringList texts;
    for (QAccessible::Text t :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help})
        texts << node->text(t);
    if (QAccessibleTextInterface* text = node->textInterface())
        texts << text->text(0, text->characterCount());
    for (int i = 0; i < node->childCount(); ++i)
        texts << textsRead(node->child(i), depth + 1);
    return texts;
}

}  // namespace

// A question naming a program of 255 characters with no blank fits the
// screen and shows the name whole, broken over lines; a screen reader reads
// the text as it was given, without the breaks, which it would spell out.
TEST(QtDialogsTest, ALongNameWrapsWithinTheScreen) {
    const QString name(255, QLatin1Char('W'));
    const QString question =
        QStringLiteral("Save changes to Program:\n\"") + name + QStringLiteral("\" ?");
    QtDialogs dialogs;
    QRect frame;
    QRect area;
    QString shown;
    QStringList read;
    QString labelName;
    bool whole = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        frame = box->frameGeometry();
        area = box->screen()->availableGeometry();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        shown = label->text();
        whole = label->width() >= label->minimumSizeHint().width() &&
                label->height() >= label->heightForWidth(label->width());
        {
            AccessibleEvents listening;  // as a screen reader, which switches accessibility on
            labelName = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            read = textsRead(QAccessible::queryAccessibleInterface(box));
        }
        QTest::keyClick(box, Qt::Key_Escape);
    });
    dialogs.ask(question,
                {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")});
    EXPECT_TRUE(area.contains(frame));
    EXPECT_LE(frame.width(), 640);
    EXPECT_TRUE(shown.contains(QChar(0x200B)));
    EXPECT_EQ(shown.remove(QChar(0x200B)), question);
    EXPECT_TRUE(whole);
    EXPECT_EQ(labelName, question);
    for (const QString& text : std::as_const(read))
        EXPECT_FALSE(text.contains(QChar(0x200B))) << text.toStdString();
}

// A message that names many lines shows its first ones in the box and the
// whole of it under Show Details, where it can be read and copied; a short
// one has no details.
TEST(QtDialogsTest, AMessageOfManyLinesHoldsThemAllUnderShowDetails) {
    QStringList lines{QStringLiteral("These program lines cannot run as they are written:")};
    for (int i = 1; i <= 280; ++i)
        lines << QStringLiteral("Line %1 of \"P\": \"FOO\": FOO names no function")
                     .arg(i, 3, 10, QLatin1Char('0'));
    const QString text = lines.join(QLatin1Char('\n'));
    QtDialogs dialogs;
    for (const bool many : {true, false}) {
        QString shown, details;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text().remove(QChar(0x200B));
            details = box->detailedText();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        dialogs.message(many ? text : lines.first(3).join(QLatin1Char('\n')));
        if (!many) {
            EXPECT_EQ(shown, lines.first(3).join(QLatin1Char('\n')));
            EXPECT_EQ(details, QString());
            continue;
        }
        EXPECT_EQ(details, text);
        EXPECT_TRUE(shown.startsWith(lines.first(QtDialogs::kShownLines).join(QLatin1Char('\n'))));
        EXPECT_TRUE(
            shown.endsWith("... and 271 lines more: Show Details... holds the whole "
                           "message, to read or copy."))
            << shown.toStdString();
    }
}

namespace {

// A FIFO that no one may open: a thread waits to write to it, which it can
// the moment anything opens it to read, and then lets that reader go at
// once (it reads the end of the file), so that a reader that would have
// waited for ever is seen, and goes on, rather than holding the test.
class GuardedFifo {
  public:
    explicit GuardedFifo(const QString& path) : path_(QFile::encodeName(path)) {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (made_)
            thread_ = std::thread([this] {
                const int fd = ::open(path_.constData(), O_WRONLY | O_CLOEXEC);
                if (!finishing_) opened_ = true;
                if (fd >= 0) ::close(fd);
            });
    }
    ~GuardedFifo() {
        if (!made_) return;
        finishing_ = true;
        // A reader of our own lets the waiting writer go.
        const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        thread_.join();
        if (fd >= 0) ::close(fd);
    }
    GuardedFifo(const GuardedFifo&) = delete;
    GuardedFifo& operator=(const GuardedFifo&) = delete;

    bool made() const { return made_; }
    // Something other than the guard opened the FIFO so far.
    bool opened() const { return opened_; }

  private:
    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> finishing_ = false;
    std::atomic<bool> opened_ = false;
    std::thread thread_;
};

// The names of the files in a folder that were opened since the watch began.
class OpenWatch {
  public:
    explicit OpenWatch(const QString& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0)
            ::inotify_add_watch(fd_, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool ready() const { return fd_ >= 0; }
    // The folder itself, opened to list it, has no name here.
    QStringList opened() {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && !(event->mask & IN_ISDIR))
                    names << QFile::decodeName(event->name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

  private:
    int fd_;
};

}  // namespace

// The file choosers list a folder, and name, draw and complete its entries,
// without opening one of them: a file whose name tells nothing of its type,
// and a FIFO, which would hold the window for good. Each chooser is closed
// once its folder is listed and every entry's icon and type were asked for,
// as the view draws them.
TEST(QtDialogsTest, TheChoosersOpenNoFileTheyList) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        QFile notes(dir.filePath(QStringLiteral("notes")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("#!/bin/sh\necho not a calculator file\n");
    }
    GuardedFifo fifo(dir.filePath(QStringLiteral("pipe")));
    ASSERT_TRUE(fifo.made());
    OpenWatch watch(dir.path());
    ASSERT_TRUE(watch.ready());

    QtDialogs dialogs;
    const QString filter = QStringLiteral("All files (*)");
    const struct {
        const char* name;
        std::function<QString()> choose;
    } rows[] = {
        {"open, in the folder",
         [&] { return dialogs.openFile(QStringLiteral("Open"), filter, dir.path()); }},
        {"save, naming a file there",
         [&] {
             return dialogs.saveFile(QStringLiteral("Save"), filter, dir.filePath("notes"),
                                     QStringLiteral("txt"));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList listed;
        // Posted before the chooser starts to list: its listing comes after.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto* model = dialog->findChild<QFileSystemModel*>();
            ASSERT_NE(model, nullptr);
            QObject::connect(model, &QFileSystemModel::directoryLoaded, dialog,
                             [&, dialog, model](const QString& path) {
                                 if (path != dir.path()) return;
                                 const QModelIndex folder = model->index(path);
                                 for (int r = 0; r < model->rowCount(folder); ++r) {
                                     const QModelIndex entry = model->index(r, 0, folder);
                                     listed << entry.data().toString();
                                     entry.data(Qt::DecorationRole);
                                     model->index(r, 2, folder).data();
                                 }
                                 dialog->reject();
                             });
        });
        EXPECT_EQ(row.choose(), QString());
        EXPECT_TRUE(listed.contains(QStringLiteral("notes"))) << listed.join(' ').toStdString();
        EXPECT_FALSE(fifo.opened());
        EXPECT_EQ(watch.opened(), QStringList());
    }
}

// A screen reader has read an open chooser, every entry of its folder's list
// (which Qt makes a tree) and the list's headers: once the chooser is
// closed, nothing it was handed is left in Qt's cache after the chooser and
// its model of the folder.
TEST(QtDialogsTest, NothingAScreenReaderReadOfAChooserOutlivesIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.mzt", "b.mzt", "c.mzt"})
        QFile(dir.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    QtDialogs dialogs;
    AccessibleWalk reader;
    readChooserAt(dir.path(), [&](QFileDialog* dialog) { reader.read(dialog); });
    EXPECT_EQ(dialogs.openFile(QStringLiteral("Open"), QStringLiteral("All files (*)"), dir.path()),
              QString());
    ASSERT_GE(reader.met(QAccessible::TreeItem), 3);
    EXPECT_EQ(reader.left(), 0) << "of " << reader.size();
}

// A screen reader reads a chooser's list of files (its List View mode, also
// while the Detail View shows) as the entries of the folder it shows, and
// meets no cell that is not there: in an empty folder it reads no entry, and
// nothing is said of it on the terminal.
TEST(QtDialogsTest, AChoosersListReadsAsTheFolderItShows) {
    QTemporaryDir full, empty;
    ASSERT_TRUE(full.isValid() && empty.isValid());
    for (const char* name : {"a.mzt", "b.mzt", "c.mzt", "d.mzt", "e.mzt"})
        QFile(full.filePath(QLatin1String(name))).open(QIODevice::WriteOnly);
    static QStringList warned;
    warned.clear();
    const QtMessageHandler before =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (text.contains(QLatin1String("Accessib"))) warned << text;
        });
    const auto restore = qScopeGuard([before] { qInstallMessageHandler(before); });
    QtDialogs dialogs;
    for (const QTemporaryDir* dir : {&full, &empty}) {
        SCOPED_TRACE(dir == &full ? "five files" : "an empty folder");
        QStringList read;
        AccessibleWalk reader;
        readChooserAt(dir->path(), [&](QFileDialog* dialog) {
            reader.read(dialog);
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(
                dialog->findChild<QListView*>(QStringLiteral("listView")));
            EXPECT_EQ(list->role(), QAccessible::List);
            for (int i = 0; i < list->childCount(); ++i)
                read << list->child(i)->text(QAccessible::Name);
        });
        dialogs.openFile(QStringLiteral("Open"), QStringLiteral("All files (*)"), dir->path());
        read.sort();
        EXPECT_EQ(read.join(QStringLiteral(", ")),
                  dir == &full ? QStringLiteral("a.mzt, b.mzt, c.mzt, d.mzt, e.mzt") : QString());
    }
    EXPECT_TRUE(warned.isEmpty()) << warned.join('\n').toStdString();
}

// However short its text, a box leaves the window manager room to show the
// application's name whole in its title bar: the name in the bar's bold
// font, beside the window's icon and three buttons, each about as wide as
// the bar is high.
TEST(QtDialogsTest, ABoxIsWideEnoughForItsTitle) {
    const QString before = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("qxztk simulation"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const int title = QFontMetrics(font).horizontalAdvance(QStringLiteral("qxztk simulation"));
    QtDialogs dialogs;
    const struct {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"message", [&] { dialogs.message(QStringLiteral("Can't Load preferences !")); }},
        {"question", [&] { dialogs.ask(QStringLiteral("Error"), {QStringLiteral("OK")}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int width = 0;
        int bar = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            bar = ScreenFit::frameOf(*box).top();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        c.open();
        EXPECT_GT(bar, 0);
        EXPECT_GE(width, title + 4 * bar);
    }
    QApplication::setApplicationDisplayName(before);
}
