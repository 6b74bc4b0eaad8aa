#pragma once

#include "support/PlatformAccessibility.h"

#include <QAccessible>
#include <QString>

#include <algorithm>
#include <vector>

// What a screen reader listening to every event is sent for the time of a
// test: each event Qt's accessibility gives out, in order, with accessibility
// switched on as a reader switches it on. The handler and the switch before
// are put back at the end.
//
// An event about an object keeps the object and the child it names; one about
// an object of its own (a cell of a list) keeps what the object said as the
// event went out, for the object may be gone by the time the test looks.
// Nothing else is asked of the objects while they send: a widget still being
// made would be asked as its base class.
class AccessibleEvents {
  public:
    struct Event {
        QAccessible::Event type = QAccessible::InvalidEvent;
        const QObject* object = nullptr;
        int child = -1;
        // Of an event without an object.
        QAccessible::Role role = QAccessible::NoRole;
        QAccessible::Id id = 0;
        QString name;
        QString description;
        // Whether it read as selected as the event went out: the bridge tells
        // a reader a selection's change as that state.
        bool selected = false;
        QAccessibleInterface* parent = nullptr;
        int row = -1;
        int column = -1;
        // Of a child created: the place among its parent's children that
        // Qt's AT-SPI bridge tells, the parent's child count as the event
        // goes out, and the place the parent gives it.
        int toldAt = -1;
        int placeInParent = -1;
        // Of a text's change: where, what went and what came.
        int position = -1;
        QString removed;
        QString inserted;
    };

    AccessibleEvents() : wasActive_(QAccessible::isActive()) {
        recording_ = this;
        previous_ = QAccessible::installUpdateHandler(&record);
        setActive(true);
    }
    ~AccessibleEvents() {
        setActive(wasActive_);
        QAccessible::installUpdateHandler(previous_);
        recording_ = nullptr;
    }
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;

    const std::vector<Event>& all() const { return events_; }
    void clear() { events_.clear(); }
    // The events of that type about object.
    std::vector<Event> about(const QObject* object, QAccessible::Event type) const {
        std::vector<Event> found;
        std::copy_if(events_.begin(), events_.end(), std::back_inserter(found),
                     [&](const Event& e) { return e.object == object && e.type == type; });
        return found;
    }
    // The text a reader that knew object's text as text makes of the changes
    // it was told since, in their order.
    QString textTold(const QObject* object, QString text) const {
        for (const Event& e : events_) {
            if (e.object != object || e.position < 0) continue;
            text.remove(e.position, e.removed.size());
            text.insert(e.position, e.inserted);
        }
        return text;
    }
    // The events of that type about objects of their own whose parent is
    // the object's.
    std::vector<Event> under(QObject* object, QAccessible::Event type) const {
        QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(object);
        std::vector<Event> found;
        std::copy_if(
            events_.begin(), events_.end(), std::back_inserter(found),
            [&](const Event& e) { return !e.object && e.parent == parent && e.type == type; });
        return found;
    }

    // Whether the object an event without an object told of is there now to
    // be read: a reader reads it after the event, once the application is
    // done with its turn.
    static bool stillThere(const Event& e) {
        if (e.object || !e.id) return true;
        QAccessibleInterface* iface = QAccessible::accessibleInterface(e.id);
        return iface && iface->isValid();
    }

  private:
    static void setActive(bool active) { setPlatformAccessibility(active); }
    static void record(QAccessibleEvent* event) {
        if (!recording_) return;
        Event e;
        e.type = event->type();
        e.object = event->object();
        e.child = event->child();
        if (e.type == QAccessible::TextUpdated) {
            auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            e.position = update->changePosition();
            e.removed = update->textRemoved();
            e.inserted = update->textInserted();
        } else if (e.type == QAccessible::TextInserted) {
            auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
            e.position = insert->changePosition();
            e.inserted = insert->textInserted();
        } else if (e.type == QAccessible::TextRemoved) {
            auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
            e.position = remove->changePosition();
            e.removed = remove->textRemoved();
        }
        if (!e.object) {
            if (QAccessibleInterface* iface = event->accessibleInterface()) {
                e.id = QAccessible::uniqueId(iface);
                e.role = iface->role();
                e.name = iface->text(QAccessible::Name);
                e.description = iface->text(QAccessible::Description);
                e.selected = iface->state().selected;
                e.parent = iface->parent();
                if (QAccessibleTableCellInterface* cell = iface->tableCellInterface()) {
                    e.row = cell->rowIndex();
                    e.column = cell->columnIndex();
                }
                if (e.type == QAccessible::ObjectCreated && e.parent) {
                    e.toldAt = e.parent->childCount();
                    e.placeInParent = e.parent->indexOfChild(iface);
                }
            }
        }
        recording_->events_.push_back(e);
    }

    inline static AccessibleEvents* recording_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    bool wasActive_;
    std::vector<Event> events_;
};
