#pragma once

#include "shell/DevicePlaces.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QPointer>

#include <optional>

// The places and sizes that assistive technology reads through AT-SPI, in
// the screen's pixels (DevicePlaces).
//
// Qt's AT-SPI bridge answers a reader with the accessible objects' places as
// Qt has them, in device-independent pixels, where AT-SPI counts in the
// screen's pixels as X does: at a scale of 2 a magnifier, or a reader's
// review of the screen, would point at half the place of every window and
// control. This object stands at the bridge's D-Bus path in its stead. It
// answers the questions of place and size itself (a component's extents,
// position, size, whether it holds a point and which object lies at one; a
// text's character and range extents and the offset at a point), for every
// object of the tree, Qt's own widgets and their children as this program's,
// and hands every other message to the bridge's own object as it came.
//
// The answers are made from the objects' own places (rect(), characterRect()),
// never from the bridge's, so they stay right whatever a bridge of another
// Qt answers. The bridge's object is found with QtDBus's public calls: on
// the bridge's connection, which Qt names "a11y", at AT-SPI's path for
// accessible objects, once the bridge is active. Where either is missing
// nothing changes, and the bridge answers as before.
class AtSpiPlaces : public QDBusVirtualObject, private QAccessible::ActivationObserver {
    Q_OBJECT

  public:
    // AT-SPI's path of the accessible objects: the application at "root"
    // below it, every other object at its QAccessible::Id.
    static constexpr char kPath[] = "/org/a11y/atspi/accessible";

    // The window's content on screen from `pixels`, by default as Qt maps
    // it (DevicePlaces::scaledWindow).
    explicit AtSpiPlaces(DevicePlaces::WindowPixels pixels = DevicePlaces::scaledWindow,
                         QObject* parent = nullptr);
    // Gives the path back to the bridge's object.
    ~AtSpiPlaces() override;

    // Stands in for the bridge from the next turn of the event loop after it
    // becomes active, on the X window system only: elsewhere a place on
    // screen is no point a reader can use.
    void followBridge();
    // Takes the object at kPath on `connection` as the bridge's and stands
    // at the path in its stead; false when no such object is there.
    bool standIn(QDBusConnection connection);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

  private:
    void accessibilityActiveChanged(bool active) override;
    // The reply to a question of place, or none for a message the bridge answers.
    std::optional<QDBusMessage> answer(const QDBusMessage& message,
                                       const QDBusConnection& connection) const;

    DevicePlaces::WindowPixels pixels_;
    QPointer<QDBusVirtualObject> bridge_;
    std::optional<QDBusConnection> connection_;
    bool following_ = false;
};
