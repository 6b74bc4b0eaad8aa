/*
 * Presents a tab bar to screen readers with an object for each tab. The factory that install()
 * registers makes a TabBarAccessibleWidget for a QTabBar; that one makes a TabAccessible when a
 * tab is first asked for and keeps its id in tabs_. A tab's object holds only its bar and an index
 * and reads name, place and state from the bar at each call, so it speaks for whichever tab now
 * stands at that index. The bar's object also follows currentChanged to report the tab that lost
 * the selection.
 */
#include "controls/TabBarAccessible.h"

#include "controls/CommandGate.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>

#include <utility>
#include <vector>

namespace {

// A tab of a bar, by its index: an object of its own, kept by the bar's.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    TabAccessible(QTabBar* bar, int index) : bar_(bar), index_(index) {}

    // The object can outlast its tab: the QPointer turns null when the bar is destroyed, and the
    // index runs past the end when tabs are removed. The methods that read the tab ask this first.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    // A tab is no QObject, so an event about one is sent for the bar with the tab's index as the
    // child.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(bar_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        switch (t) {
            case QAccessible::Name: {
                const QString name = bar_->accessibleTabName(index_);
                if (!name.isEmpty()) return name;
                // "&Programs" reads "Programs".
                QString shown = bar_->tabText(index_);
                return shown.remove(QLatin1Char('&'));
            }
            case QAccessible::Description:
                return bar_->tabToolTip(index_);
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = bar_->tabRect(index_);
        // tabRect is in the bar's coordinates, while accessibility wants the screen's.
        return QRect(bar_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const bool current = bar_->currentIndex() == index_;
        s.selectable = true;
        s.selected = current;
        s.focusable = bar_->focusPolicy() != Qt::NoFocus;
        // The keyboard focus belongs to the bar as a whole, so only its current tab can report it.
        s.focused = current && bar_->hasFocus();
        s.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        s.invisible = !bar_->isVisible() || !bar_->isTabVisible(index_);
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // The window takes the page change as it takes a click's, and puts the
    // tab back where it refuses it. As a click does, the press gives the bar
    // the keyboard, in its window brought to the front.
    void doAction(const QString& name) override {
        if (name != pressAction() || !isValid()) return;
        // A gate that is not open only keeps the window and the focus where they are; the page
        // change below is asked for either way.
        if (CommandGate::open(*bar_)) {
            if (QWidget* window = bar_->window(); !window->isActiveWindow()) {
                window->raise();
                window->activateWindow();
            }
            // A test of the bit, not for equality: StrongFocus and WheelFocus contain ClickFocus,
            // TabFocus does not.
            if (bar_->focusPolicy() & Qt::ClickFocus) bar_->setFocus(Qt::OtherFocusReason);
        }
        bar_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    QPointer<QTabBar> bar_;
    int index_;
};

class TabBarAccessibleWidget : public QAccessibleWidget {
  public:
    // Qt tells a reader that the new current tab is selected, and nothing of
    // the one it leaves: the bar tells that one, as the mode buttons tell the
    // button that went off.
    explicit TabBarAccessibleWidget(QTabBar* bar)
        : QAccessibleWidget(bar, QAccessible::PageTabList), current_(bar->currentIndex()) {
        left_ = QObject::connect(bar, &QTabBar::currentChanged, bar, [this, bar](int index) {
            // current_ moves on before the checks below, so it stays right while no reader is
            // active. Going from tab 0 to tab 2 leaves 2 in current_ and reports 0.
            const int left = std::exchange(current_, index);
            // No event for a bar that had no current tab (-1), for an unchanged index, or for an
            // index past the end: with two tabs left, 2 names none.
            if (left < 0 || left == index || left >= bar->count() || !QAccessible::isActive())
                return;
            QAccessibleEvent event(bar, QAccessible::SelectionRemove);
            event.setChild(left);
            QAccessible::updateAccessibility(&event);
        });
    }
    ~TabBarAccessibleWidget() override {
        // The lambda captures this, but its context object is the bar, so the connection would
        // outlive this object if the bar did.
        QObject::disconnect(left_);
        // The tabs' objects were registered by child() and are deleted here with it; 0 marks a
        // slot whose tab was never asked for.
        for (QAccessible::Id id : tabs_)
            if (id) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return bar()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= bar()->count()) return nullptr;
        // Slots grow up to the index asked for: asking for tab 3 first makes four, of which 0 to 2
        // stay empty until their turn.
        if (size_t(index) >= tabs_.size()) tabs_.resize(size_t(index) + 1, 0);
        QAccessible::Id& id = tabs_[size_t(index)];
        // Registering hands the object to QAccessible's cache, so the id is kept here rather than
        // a pointer. Later calls get the same object back.
        if (!id) id = QAccessible::registerAccessibleInterface(new TabAccessible(bar(), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
        for (size_t i = 0; i < tabs_.size(); ++i)
            if (tabs_[i] == id) return int(i);
        // A tab whose object child() has not made yet is not found either.
        return -1;
    }
    QAccessibleInterface* focusChild() const override {
        // With no current tab the index is -1, which child() answers with null.
        return bar()->hasFocus() ? child(bar()->currentIndex()) : nullptr;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point comes in screen coordinates; tabAt gives -1 where no tab lies under it.
        const int index = bar()->tabAt(bar()->mapFromGlobal(QPoint(x, y)));
        return index >= 0 ? child(index) : nullptr;
    }

  private:
    // The cast holds because the constructor takes nothing but a QTabBar.
    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }

    mutable std::vector<QAccessible::Id> tabs_;
    int current_;
    QMetaObject::Connection left_;
};

QAccessibleInterface* tabBarFactory(const QString&, QObject* object) {
    if (auto* bar = qobject_cast<QTabBar*>(object)) return new TabBarAccessibleWidget(bar);
    // Null lets Qt go on to its other factories for this object.
    return nullptr;
}

}  // namespace

namespace TabBarAccessible {

void install() {
    // The static's initializer runs once, so calling install() again does not register the factory
    // a second time; the comma yields the true it stores.
    static const bool installed = (QAccessible::installFactory(tabBarFactory), true);
    (void)installed;
}

}  // namespace TabBarAccessible
