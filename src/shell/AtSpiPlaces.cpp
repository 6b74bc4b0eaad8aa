/*
 * Answers the AT-SPI calls that ask where an object or its text is, converting the places through
 * DevicePlaces, and leaves other calls to Qt's bridge. followBridge() waits until accessibility is
 * active; standIn() then takes over the bridge's path on the bus and keeps the bridge in bridge_.
 * From then on handleMessage() tries answer() first and hands the message to the bridge when no
 * reply comes back. The destructor gives the path back.
 */
#include "shell/AtSpiPlaces.h"

#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// AT-SPI's interfaces that ask for places.
constexpr QLatin1StringView kComponent("org.a11y.atspi.Component");
constexpr QLatin1StringView kText("org.a11y.atspi.Text");

// How a place is counted: from the screen's corner, the window's content
// or the parent object's corner.
enum class From : uint { Screen = 0, Window = 1, Parent = 2 };

// The deepest a search through parents goes, against a tree whose parents
// loop.
constexpr int kDepth = 64;

// Writes the path in the form that interfaceAt() reads back: kPath followed by the object's unique
// id, or by root for the application. A null or invalid object gets the null path, which is how
// GetAccessibleAtPoint reports that nothing was found.
QString pathOf(QAccessibleInterface* iface) {
    if (!iface || !iface->isValid()) return QStringLiteral("/org/a11y/atspi/null");
    if (iface->role() == QAccessible::Application)
        return QLatin1String(AtSpiPlaces::kPath) + QLatin1String("/root");
    return QLatin1String(AtSpiPlaces::kPath) + QLatin1Char('/') +
           QString::number(QAccessible::uniqueId(iface));
}

// A path outside kPath, a name that is not an unsigned number and an id without a valid object all
// give null, and answer() then leaves the call to the bridge.
QAccessibleInterface* interfaceAt(const QString& path) {
    const QString prefix = QLatin1String(AtSpiPlaces::kPath) + QLatin1Char('/');
    if (!path.startsWith(prefix)) return nullptr;
    const QStringView name = QStringView(path).mid(prefix.size());
    if (name == QLatin1String("root")) return QAccessible::queryAccessibleInterface(qApp);
    bool ok = false;
    const QAccessible::Id id = name.toUInt(&ok);
    QAccessibleInterface* iface = ok ? QAccessible::accessibleInterface(id) : nullptr;
    return iface && iface->isValid() ? iface : nullptr;
}

// The window an object is shown in: its own, else its nearest parent's
// (the cells and tabs Qt's objects make know none of their own).
QWindow* windowOf(QAccessibleInterface* iface) {
    for (int depth = 0; iface && depth < kDepth; ++depth, iface = iface->parent())
        if (QWindow* window = iface->window()) return window;
    return nullptr;
}

// The text calls reply with four separate integers, whereas QtDBus would write a QRect as one
// structure, the form GetExtents uses.
QVariantList fourInts(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

}  // namespace

AtSpiPlaces::AtSpiPlaces(DevicePlaces::WindowPixels pixels, QObject* parent)
    : QDBusVirtualObject(parent), pixels_(std::move(pixels)) {}

AtSpiPlaces::~AtSpiPlaces() {
    if (following_) QAccessible::removeActivationObserver(this);
    // If another object has been registered at the path since, it is left in place.
    if (!connection_ || connection_->objectRegisteredAt(QLatin1String(kPath)) != this) return;
    connection_->unregisterObject(QLatin1String(kPath));
    if (bridge_)
        connection_->registerVirtualObject(QLatin1String(kPath), bridge_, QDBusConnection::SubPath);
}

void AtSpiPlaces::followBridge() {
    // Takes effect once, and on the xcb platform only. following_ also tells the destructor that
    // there is an observer to remove.
    if (following_ || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    following_ = true;
    QAccessible::installActivationObserver(this);
    // The observer hears of changes only, so accessibility that is active already has to be
    // announced by hand.
    if (QAccessible::isActive()) accessibilityActiveChanged(true);
}

void AtSpiPlaces::accessibilityActiveChanged(bool active) {
    // The bridge registers its object right after it tells it is active.
    if (active)
        QTimer::singleShot(0, this, [this] { standIn(QDBusConnection(QStringLiteral("a11y"))); });
}

bool AtSpiPlaces::standIn(QDBusConnection connection) {
    const QString path = QLatin1String(kPath);
    auto* bridge = qobject_cast<QDBusVirtualObject*>(connection.objectRegisteredAt(path));
    if (!bridge) return false;
    // A repeated activation finds this object at the path and changes nothing. Without this test
    // bridge_ would point to this object, and handleMessage() would call itself without end.
    if (bridge == this) return true;
    // A path holds one object at a time, so the bridge has to leave before this object can be
    // registered. If that registration fails, the bridge is put back.
    connection.unregisterObject(path);
    if (!connection.registerVirtualObject(path, this, QDBusConnection::SubPath)) {
        connection.registerVirtualObject(path, bridge, QDBusConnection::SubPath);
        return false;
    }
    // Both are set only after the exchange has succeeded, so the destructor has nothing to undo
    // after a failed one.
    bridge_ = bridge;
    connection_ = connection;
    return true;
}

QString AtSpiPlaces::introspect(const QString& path) const {
    return bridge_ ? bridge_->introspect(path) : QString();
}

bool AtSpiPlaces::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    // The objects are the widgets': they are read on the thread that owns
    // them, or left to the bridge as they were before.
    if (QThread::currentThread() == qApp->thread()) {
        if (const std::optional<QDBusMessage> reply = answer(message, connection)) {
            connection.send(*reply);
            return true;
        }
    }
    return bridge_ && bridge_->handleMessage(message, connection);
}

// Builds the reply without sending it; an empty result means that the bridge has to answer. Each
// call is matched by member and signature before its arguments are read, because args.at() needs
// the argument to exist.
std::optional<QDBusMessage> AtSpiPlaces::answer(const QDBusMessage& message,
                                                const QDBusConnection& connection) const {
    const bool component = message.interface() == kComponent;
    if ((!component && message.interface() != kText) ||
        message.type() != QDBusMessage::MethodCallMessage)
        return std::nullopt;
    QAccessibleInterface* iface = interfaceAt(message.path());
    if (!iface) return std::nullopt;
    const QString member = message.member();
    const QString signature = message.signature();
    const QVariantList args = message.arguments();
    auto arg = [&args](int i) { return args.at(i).toInt(); };
    auto from = [&args](int i) { return From(args.at(i).toUInt()); };

    // An object's place on screen, and the corner places are counted from.
    auto onScreen = [this](QAccessibleInterface* of, const QRect& rect) {
        return DevicePlaces::toScreen(rect, windowOf(of), pixels_);
    };
    // The screen, a missing window or parent, and a number outside the enum all give (0, 0), which
    // leaves the place counted from the screen's corner.
    auto origin = [&](From f) -> QPoint {
        switch (f) {
            case From::Screen:
                break;
            case From::Window:
                if (const QWindow* window = windowOf(iface)) return pixels_(*window).topLeft();
                break;
            case From::Parent:
                if (QAccessibleInterface* parent = iface->parent())
                    return onScreen(parent, parent->rect()).topLeft();
                break;
        }
        return {};
    };
    // A place at (250, 140) in a window whose content starts at (200, 100) is reported as (50,
    // 40). A null rectangle is not shifted, so that no place at all does not turn into an offset.
    auto counted = [&](const QRect& rect, From f) {
        return rect.isNull() ? rect : rect.translated(-origin(f));
    };
    // The point a reader names (x and y, counted as the next argument says)
    // on screen.
    auto point = [&](int i) { return QPoint(arg(i), arg(i + 1)) + origin(from(i + 2)); };
    // The point of Qt's coordinates under a point on screen, seen from an object.
    auto inQt = [this](QAccessibleInterface* of, const QPoint& shown) {
        return DevicePlaces::fromScreen(shown, windowOf(of), pixels_);
    };

    if (component) {
        auto extents = [&] { return onScreen(iface, iface->rect()); };
        if (member == QLatin1String("GetExtents") && signature == QLatin1String("u"))
            return message.createReply(QVariant::fromValue(counted(extents(), from(0))));
        if (member == QLatin1String("GetPosition") && signature == QLatin1String("u")) {
            const QRect place = counted(extents(), from(0));
            return message.createReply(QVariantList{place.x(), place.y()});
        }
        if (member == QLatin1String("GetSize") && signature.isEmpty()) {
            const QRect place = extents();
            return message.createReply(QVariantList{place.width(), place.height()});
        }
        if (member == QLatin1String("Contains") && signature == QLatin1String("iiu"))
            return message.createReply(extents().contains(point(0)));
        if (member == QLatin1String("GetAccessibleAtPoint") && signature == QLatin1String("iiu")) {
            // As the bridge does: the deepest object under the point.
            const QPoint named = point(0);
            QAccessibleInterface* found = nullptr;
            QAccessibleInterface* at = iface;
            // Each round asks the object just found for a child of its own. The point is converted
            // anew every time, since the object reached may be shown in another window. If the
            // first round finds no child, found stays null.
            for (int depth = 0; depth < kDepth; ++depth) {
                const QPoint p = inQt(at, named);
                QAccessibleInterface* child = at->childAt(p.x(), p.y());
                if (!child) break;
                found = at = child;
            }
            QDBusArgument reference;
            // A reference to an object is a structure of the bus name and the object's path.
            reference.beginStructure();
            reference << connection.baseService() << QDBusObjectPath(pathOf(found));
            reference.endStructure();
            return message.createReply(QVariant::fromValue(reference));
        }
        return std::nullopt;
    }

    // An object without text has no answer here, so its call goes on to the bridge.
    QAccessibleTextInterface* text = iface->textInterface();
    if (!text) return std::nullopt;
    if (member == QLatin1String("GetCharacterExtents") && signature == QLatin1String("iu"))
        return message.createReply(
            fourInts(counted(onScreen(iface, text->characterRect(arg(0))), from(1))));
    if (member == QLatin1String("GetRangeExtents") && signature == QLatin1String("iiu")) {
        const int count = text->characterCount();
        const int start = std::clamp(arg(0), 0, count);
        // A negative end means the end of the text, and an end before the start gives an empty
        // range: with 10 characters, a start of 4 and an end of 2 become 4 and 4, and the loop
        // adds nothing.
        const int end = arg(1) < 0 ? count : std::clamp(arg(1), start, count);
        // Uniting a null rectangle with another gives that other one, so the corner (0, 0) is not
        // drawn into the range.
        QRect range;
        for (int i = start; i < end; ++i)
            range |= text->characterRect(i);
        return message.createReply(fourInts(counted(onScreen(iface, range), from(2))));
    }
    if (member == QLatin1String("GetOffsetAtPoint") && signature == QLatin1String("iiu"))
        return message.createReply(text->offsetAtPoint(inQt(iface, point(0))));
    return std::nullopt;
}
