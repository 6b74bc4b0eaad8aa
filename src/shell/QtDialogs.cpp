#include "shell/QtDialogs.h"

#include "controls/AccessibleCache.h"
#include "controls/CommandGate.h"
#include "controls/ScreenFit.h"
#include "memview/ViewerRowsAccessible.h"
#include "windows/host/HostWindow.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTextBoundaryFinder>
#include <QWindow>

namespace {

// Qt reads a file chooser's list of files (the list view of the chooser's
// List View mode, hidden in its Detail View mode) by the rows of its model's
// top level, the file system's root, where the list shows a folder: a screen
// reader met the first entry's columns, whatever the folder holds, and, in
// an empty folder, cells that are not there, each with a warning on the
// terminal. It reads the folder's entries instead, as rows the way the memory
// viewer's lists read, a press selecting the entry as a click does. Every
// chooser is Qt's own, the print dialog's too.
QAccessibleInterface* chooserListFactory(const QString&, QObject* object) {
    auto* list = qobject_cast<QListView*>(object);
    if (!list || list->objectName() != QLatin1String("listView") ||
        !qobject_cast<QFileDialog*>(list->window()))
        return nullptr;
    return new ViewerRowsAccessible(list, [list](const QModelIndex& index) {
        list->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

bool shows(const QWidget* window) {
    return window && window->isVisible() && !window->isMinimized();
}

// The calculator's window: there is one at a time.
QWidget* calculatorWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<HostWindow*>(top) && shows(top)) return top;
    return nullptr;
}

// A box is as wide as its text needs: a short message would leave the window
// manager too little room for the title ("qxztk…lation"). It is made as wide
// as the title bar needs for the title in the bar's font, bold as window
// managers draw it, beside the window's icon and buttons, each about as wide
// as the bar is high.
void fitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    constexpr int kBesideTitle = 5;
    const int bar = ScreenFit::frameOf(box, box.parentWidget()).top();
    const QMargins margins = grid->contentsMargins();
    const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kBesideTitle * bar -
                      margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// A word wider than this breaks anywhere: a box of the narrowest screen
// (640 pixels) wraps its text at about half the screen's width.
constexpr int kLongestWord = 240;

// The text with a zero-width space between the characters of every word
// too wide for a line: a label breaks a line only between words, and a long
// file or program name would widen the box past the screen and be cut.
QString breakable(const QString& text, const QFontMetrics& metrics) {
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QString out;
    qsizetype from = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const QString w = match.captured();
        if (metrics.horizontalAdvance(w) <= kLongestWord) {
            out += w;
            continue;
        }
        // Between whole characters: never inside a surrogate pair or before
        // a combining mark.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, w);
        qsizetype start = 0;
        for (qsizetype end = graphemes.toNextBoundary(); end > 0;
             end = graphemes.toNextBoundary()) {
            if (start > 0) out += QChar(0x200B);
            out += QStringView(w).mid(start, end - start);
            start = end;
        }
    }
    out += QStringView(text).mid(from);
    return out;
}

// A box as screen readers read it: as Qt's own reading of a message box, but
// with its text as it was given, without the breaks put in for the eye
// (breakable), which a reader would spell out character by character.
class PlacedBoxAccessible : public QAccessibleWidget {
  public:
    explicit PlacedBoxAccessible(QMessageBox* box)
        : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name: {
                const QString name = QAccessibleWidget::text(t);
                return name.isEmpty() ? given() : name;
            }
            case QAccessible::Value:
                return given();
            case QAccessible::Help:
                return box()->informativeText();
            default:
                return QAccessibleWidget::text(t);
        }
    }

  private:
    QMessageBox* box() const { return static_cast<QMessageBox*>(widget()); }
    // The box's label carries the text as it was given as its name.
    QString given() const {
        const auto* label = box()->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        return label && !label->accessibleName().isEmpty() ? label->accessibleName()
                                                           : box()->text();
    }
};

// A box without a window to stand over, centred over a place of the screen
// once it has its size: Qt centres it on the screen as it shows.
class PlacedBox : public QMessageBox {
  public:
    PlacedBox(Icon icon, const QString& text, QMessageBox::StandardButtons buttons, QWidget* parent,
              QRect over)
        : QMessageBox(icon, QApplication::applicationDisplayName(), QString(), buttons, parent),
          over_(over) {
        const QString shown = breakable(text, fontMetrics());
        setText(shown);
        // The breaks are for the eye: a screen reader would spell a path or
        // a name broken by them out character by character. The text reads
        // as it was given.
        if (shown == text) return;
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label->setAccessibleName(text);
        // An object made for the box while it was being built (its title
        // told to readers) is Qt's, which reads the text with the breaks:
        // the next one asked is this box's own.
        QAccessibleInterface* made = QAccessible::queryAccessibleInterface(this);
        if (made && !dynamic_cast<PlacedBoxAccessible*>(made))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (!parentWidget() && !over_.isEmpty() && !event->spontaneous())
            ScreenFit::centreOn(*this, over_);
    }

  private:
    QRect over_;
};

// A box, deleted once answered, unless the window it stands over went first
// and took it along.
class Asked {
  public:
    explicit Asked(PlacedBox* box) : box_(box) {}
    ~Asked() { delete box_.data(); }
    Asked(const Asked&) = delete;
    Asked& operator=(const Asked&) = delete;
    PlacedBox* operator->() const { return box_.data(); }
    PlacedBox& operator*() const { return *box_; }
    explicit operator bool() const { return !box_.isNull(); }

  private:
    QPointer<PlacedBox> box_;
};

QAccessibleInterface* placedBoxFactory(const QString&, QObject* object) {
    if (auto* box = dynamic_cast<PlacedBox*>(object)) return new PlacedBoxAccessible(box);
    return nullptr;
}

}  // namespace

// Follows the window the user works in, and keeps the last few, so that a
// window that has just gone (a chooser, a window closed) hands over to the
// one before it while the window system has not activated another yet.
class QtDialogs::WindowHistory : public QObject {
  public:
    WindowHistory() {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            connect(app, &QGuiApplication::focusWindowChanged, this, &WindowHistory::activated);
    }

    // The latest that still shows.
    QWidget* latest() const {
        for (const QPointer<QWidget>& window : windows_)
            if (shows(window)) return window;
        return nullptr;
    }

  private:
    void activated(QWindow* window) {
        if (!window) return;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() != window) continue;
            windows_.removeAll(top);
            windows_.prepend(top);
            windows_.removeAll(nullptr);
            while (windows_.size() > kKept)
                windows_.removeLast();
            return;
        }
    }

    static constexpr qsizetype kKept = 8;
    QList<QPointer<QWidget>> windows_;
};

QtDialogs::QtDialogs() : history_(std::make_unique<WindowHistory>()) {
    // Qt keeps the factory for the whole run; one registration is enough.
    static const bool installed = (QAccessible::installFactory(chooserListFactory),
                                   QAccessible::installFactory(placedBoxFactory), true);
    Q_UNUSED(installed);
}

QtDialogs::~QtDialogs() = default;

QWidget* QtDialogs::parentWindow() const {
    if (QWidget* modal = QApplication::activeModalWidget(); shows(modal)) return modal;
    if (QWidget* active = QApplication::activeWindow(); shows(active)) return active;
    if (QWidget* last = history_->latest()) return last;
    return calculatorWindow();
}

QRect QtDialogs::placeOfBox(const QWidget* parent) const {
    return !parent && place_ ? place_() : QRect();
}

// Each box and chooser holds the windows under it for as long as its loop
// runs (CommandGate::Question), and is made on the heap: a window that went
// while it was open took it along, and it is not deleted a second time.
void QtDialogs::message(const QString& text) {
    const CommandGate::Question question;
    QWidget* parent = parentWindow();
    // A message that names many lines (a load, a paste) is taller than a box
    // can show: the box shows its first lines and how many follow, and Show
    // Details holds the whole message, where it can be read and copied.
    const QStringList lines = text.split(QLatin1Char('\n'));
    const bool tall = lines.size() > kBoxLines;
    const QString shown =
        tall ? lines.first(kShownLines).join(QLatin1Char('\n')) +
                   QStringLiteral(
                       "\n\n... and %1 lines more: Show Details... holds the whole "
                       "message, to read or copy.")
                       .arg(lines.size() - kShownLines)
             : text;
    const Asked box(
        new PlacedBox(QMessageBox::NoIcon, shown, QMessageBox::Ok, parent, placeOfBox(parent)));
    if (tall) box->setDetailedText(text);
    fitTitle(*box);
    box->exec();
}

int QtDialogs::ask(const QString& text, const QStringList& buttons, int dismissed, Icon icon) {
    if (buttons.isEmpty()) return -1;
    if (dismissed < 0 || dismissed >= buttons.size()) dismissed = int(buttons.size()) - 1;
    const CommandGate::Question question;
    QWidget* parent = parentWindow();
    const Asked box(
        new PlacedBox(icon == Icon::Caution ? QMessageBox::Warning : QMessageBox::Question, text,
                      QMessageBox::NoButton, parent, placeOfBox(parent)));
    QList<QAbstractButton*> made;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const auto role = i == dismissed ? QMessageBox::RejectRole
                          : i == 0       ? QMessageBox::AcceptRole
                                         : QMessageBox::DestructiveRole;
        QPushButton* b = box->addButton(buttons[i], role);
        if (i == 0) box->setDefaultButton(b);
        made.append(b);
    }
    box->setEscapeButton(made[dismissed]);
    fitTitle(*box);
    box->exec();
    const qsizetype index = box ? made.indexOf(box->clickedButton()) : -1;
    return index >= 0 ? int(index) : dismissed;
}

QtDialogs::Chooser::~Chooser() {
    if (!dialog_) return;
    AccessibleCache::removeUnder(dialog_);
    delete dialog_.data();
}

QFileDialog* QtDialogs::chooser(const QString& caption, const QString& filter) {
    // Told nothing to select, the dialog looks at no file before it has the
    // icons that name them.
    auto* dialog = new QFileDialog(parentWindow(), caption, QString(), filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setIconProvider(&icons_);
    return dialog;
}

QString QtDialogs::openFile(const QString& caption, const QString& filter, const QString& folder) {
    const CommandGate::Question question;
    const Chooser dialog(chooser(caption, filter));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!folder.isEmpty()) dialog->setDirectory(folder);
    if (dialog->exec() != QDialog::Accepted || !dialog) return {};
    return dialog->selectedFiles().value(0);
}

QString QtDialogs::saveFile(const QString& caption, const QString& filter,
                            const QString& defaultName, const QString& extension) {
    const CommandGate::Question question;
    const Chooser dialog(chooser(caption, filter));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds the suffix before it checks for a file of that name, so
    // "keep" over an existing keep.mzt asks to replace it.
    dialog->setDefaultSuffix(extension);
    // A name with a folder opens the chooser there.
    dialog->selectFile(defaultName);
    if (dialog->exec() != QDialog::Accepted || !dialog) return {};
    return dialog->selectedFiles().value(0);
}
