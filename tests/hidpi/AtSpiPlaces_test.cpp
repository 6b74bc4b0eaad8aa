#include "shell/AtSpiPlaces.h"
#include "core/KeyTable.h"
#include "face/CalculatorFace.h"
#include "face/FaceResources.h"
#include "face/Teclas.h"
#include "support/TestMachine.h"
#include "windows/host/HostManager.h"
#include "windows/host/HostWindow.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusServer>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

// Places as the failures print them.
void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace {

QScreen* screenNamed(const char* name) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == QLatin1String(name)) return s;
    return nullptr;
}

// Where a widget stands on its screen, in the screen's pixels: its screen's
// corner stands where Qt has it, and everything on it is that screen's
// ratio times as far from there, and as large.
QRect onScreen(const QWidget& w) {
    const QScreen* screen = w.screen();
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    return {origin + (w.mapToGlobal(QPoint(0, 0)) - origin) * ratio, w.size() * ratio};
}

// The numbers a reply carries.
std::vector<int> numbers(const QDBusMessage& reply) {
    std::vector<int> all;
    for (const QVariant& v : reply.arguments())
        all.push_back(v.toInt());
    return all;
}

std::vector<int> numbers(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QString pathOf(QAccessibleInterface* iface) {
    return QLatin1String(AtSpiPlaces::kPath) + QLatin1Char('/') +
           QString::number(QAccessible::uniqueId(iface));
}

QString pathOf(QObject* object) {
    return pathOf(QAccessible::queryAccessibleInterface(object));
}

// The bridge's own object at the path: every message it is handed is kept,
// and answered with an empty reply.
class BridgeDouble : public QDBusVirtualObject {
  public:
    QStringList handed;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        handed << message.member();
        connection.send(message.createReply());
        return true;
    }
};

// A reader and the application on the two ends of one private D-Bus
// connection, the bridge's object registered on the application's end.
struct AtSpiPlacesTest : ::testing::Test {
    FaceResources resources;
    TestMachine t;
    HostManager hosts{*t, t.settings, resources, [] { return false; }};
    QWidget plain;
    QLineEdit* field = new QLineEdit(QStringLiteral("Radius?"), &plain);
    QListWidget* list = new QListWidget(&plain);

    QDBusServer server{QStringLiteral("unix:tmpdir=") + QDir::tempPath()};
    std::optional<QDBusConnection> application, reader;
    BridgeDouble bridge;

    // The calculator and a window of Qt's own widgets on the double-density
    // screen that does not stand at the origin, where a place on screen is
    // neither Qt's nor twice Qt's.
    void SetUp() override {
        QScreen* side = screenNamed("Side");
        ASSERT_NE(side, nullptr);
        ASSERT_EQ(side->devicePixelRatio(), 2);
        const QPoint corner = side->geometry().topLeft();
        t.settings.WCoord[0] = corner.x() + 41;
        t.settings.WCoord[1] = corner.y() + 63;
        hosts.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(hosts.WApp()));

        auto* layout = new QVBoxLayout(&plain);
        layout->addWidget(field);
        layout->addWidget(list);
        list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        plain.move(corner + QPoint(613, 107));
        plain.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));

        QObject::connect(&server, &QDBusServer::newConnection,
                         [this](const QDBusConnection& c) { application = c; });
        reader = QDBusConnection::connectToPeer(server.address(), QStringLiteral("reader"));
        ASSERT_TRUE(reader->isConnected()) << qPrintable(reader->lastError().message());
        ASSERT_TRUE(QTest::qWaitFor([this] { return application.has_value(); }));
        ASSERT_TRUE(application->registerVirtualObject(QLatin1String(AtSpiPlaces::kPath), &bridge,
                                                       QDBusConnection::SubPath));
    }

    void TearDown() override {
        if (application) QDBusConnection::disconnectFromPeer(application->name());
        QDBusConnection::disconnectFromPeer(QStringLiteral("reader"));
    }

    // The reply to a reader's call, as the reader has it.
    QDBusMessage call(const QString& path, const char* interface, const char* member,
                      const QVariantList& args = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString(), path, QLatin1String(interface), QLatin1String(member));
        message.setArguments(args);
        const QDBusPendingCall pending = reader->asyncCall(message);
        EXPECT_TRUE(QTest::qWaitFor([&pending] { return pending.isFinished(); }));
        const QDBusMessage reply = pending.reply();
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
            << member << ": " << qPrintable(reply.errorMessage());
        return reply;
    }
    QRect extents(const QString& path, uint from) {
        const QDBusMessage reply =
            call(path, "org.a11y.atspi.Component", "GetExtents", {QVariant::fromValue(from)});
        if (reply.arguments().size() != 1) return {};
        return qdbus_cast<QRect>(reply.arguments().at(0));
    }
    QString objectAt(const QString& path, QPoint p) {
        const QDBusMessage reply = call(path, "org.a11y.atspi.Component", "GetAccessibleAtPoint",
                                        {p.x(), p.y(), QVariant::fromValue(0u)});
        if (reply.arguments().size() != 1) return {};
        const QDBusArgument reference = reply.arguments().at(0).value<QDBusArgument>();
        QString service;
        QDBusObjectPath object;
        reference.beginStructure();
        reference >> service >> object;
        reference.endStructure();
        return object.path();
    }

    Teclas* onKey() { return hosts.Calc()->Bu(KeyTable::kPower); }
};

constexpr uint kScreen = 0, kWindow = 1, kParent = 2;

// Every object reads, through the tree, the place and size the screen shows
// it at: the calculator's window, a key of the face, Qt's own field and a
// row of Qt's list (an object Qt makes without a factory), counted from the
// screen, from the window's content and from the parent object.
TEST_F(AtSpiPlacesTest, PlacesAndSizesReadInTheScreensPixels) {
    AtSpiPlaces places;
    ASSERT_TRUE(places.standIn(*application));

    QAccessibleInterface* listIface = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(listIface, nullptr);
    QAccessibleInterface* row = listIface->tableInterface()->cellAt(1, 0);
    ASSERT_NE(row, nullptr);
    const QRect rowInList = list->visualItemRect(list->item(1));
    const QRect rowOnScreen(onScreen(*list->viewport()).topLeft() + rowInList.topLeft() * 2,
                            rowInList.size() * 2);

    const struct {
        const char* what;
        QString path;
        QRect shown;
        QRect window;
        // None for a window, whose parent is the application, which has no place.
        std::optional<QRect> parent;
    } cases[] = {
        {"the calculator's window", pathOf(hosts.WApp()), onScreen(*hosts.WApp()),
         onScreen(*hosts.WApp()), std::nullopt},
        {"the ON key", pathOf(onKey()), onScreen(*onKey()), onScreen(*hosts.WApp()),
         onScreen(*hosts.Calc())},
        {"a field", pathOf(field), onScreen(*field), onScreen(plain), onScreen(plain)},
        {"a list's row", pathOf(row), rowOnScreen, onScreen(plain), onScreen(*list)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.shown.isEmpty());
        EXPECT_EQ(extents(c.path, kScreen), c.shown);
        EXPECT_EQ(extents(c.path, kWindow), c.shown.translated(-c.window.topLeft()));
        if (c.parent) {
            EXPECT_EQ(extents(c.path, kParent), c.shown.translated(-c.parent->topLeft()));
        }
        const QDBusMessage position =
            call(c.path, "org.a11y.atspi.Component", "GetPosition", {QVariant::fromValue(kScreen)});
        EXPECT_EQ(numbers(position), (std::vector<int>{c.shown.x(), c.shown.y()}));
        const QDBusMessage size = call(c.path, "org.a11y.atspi.Component", "GetSize");
        EXPECT_EQ(numbers(size), (std::vector<int>{c.shown.width(), c.shown.height()}));
    }
}

// A point a reader names in the screen's pixels finds the object shown
// there, and a text's characters are read where the screen shows them.
TEST_F(AtSpiPlacesTest, PointsReadInTheScreensPixels) {
    AtSpiPlaces places;
    ASSERT_TRUE(places.standIn(*application));

    const QRect key = onScreen(*onKey());
    const QString window = pathOf(hosts.WApp());
    EXPECT_EQ(objectAt(window, key.center()), pathOf(onKey()));
    EXPECT_EQ(objectAt(window, key.bottomRight()), pathOf(onKey()));
    EXPECT_NE(objectAt(window, key.bottomRight() + QPoint(1, 1)), pathOf(onKey()));
    auto contains = [&](QPoint p, uint from) {
        const QDBusMessage reply = call(pathOf(onKey()), "org.a11y.atspi.Component", "Contains",
                                        {p.x(), p.y(), QVariant::fromValue(from)});
        return reply.arguments().value(0).toBool();
    };
    EXPECT_TRUE(contains(key.bottomRight(), kScreen));
    EXPECT_FALSE(contains(key.bottomRight() + QPoint(1, 0), kScreen));
    const QPoint inWindow = key.topLeft() - onScreen(*hosts.WApp()).topLeft();
    EXPECT_TRUE(contains(inWindow, kWindow));
    EXPECT_FALSE(contains(inWindow - QPoint(1, 0), kWindow));

    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(field)->textInterface();
    ASSERT_NE(text, nullptr);
    // A character's place in the field, twice as far from the field's corner on screen.
    auto characterOnScreen = [&](int offset) {
        const QRect r = text->characterRect(offset);
        return QRect(
            onScreen(*field).topLeft() + (r.topLeft() - field->mapToGlobal(QPoint(0, 0))) * 2,
            r.size() * 2);
    };
    const QRect third = characterOnScreen(2);
    ASSERT_FALSE(third.isEmpty());
    EXPECT_EQ(numbers(call(pathOf(field), "org.a11y.atspi.Text", "GetCharacterExtents",
                           {2, QVariant::fromValue(kScreen)})),
              numbers(third));
    EXPECT_EQ(numbers(call(pathOf(field), "org.a11y.atspi.Text", "GetRangeExtents",
                           {1, 3, QVariant::fromValue(kScreen)})),
              numbers(characterOnScreen(1) | third));
    const QDBusMessage offset =
        call(pathOf(field), "org.a11y.atspi.Text", "GetOffsetAtPoint",
             {third.center().x(), third.center().y(), QVariant::fromValue(kScreen)});
    EXPECT_EQ(numbers(offset), std::vector<int>{2});
}

// What is not a place goes to the bridge's own object as it came, and the
// path is the bridge's again once the places go.
TEST_F(AtSpiPlacesTest, EveryOtherMessageIsTheBridges) {
    {
        AtSpiPlaces places;
        ASSERT_TRUE(places.standIn(*application));
        EXPECT_EQ(application->objectRegisteredAt(QLatin1String(AtSpiPlaces::kPath)), &places);
        call(pathOf(onKey()), "org.a11y.atspi.Accessible", "GetRole");
        call(pathOf(onKey()), "org.a11y.atspi.Component", "GrabFocus");
        EXPECT_EQ(bridge.handed,
                  (QStringList{QStringLiteral("GetRole"), QStringLiteral("GrabFocus")}));
    }
    EXPECT_EQ(application->objectRegisteredAt(QLatin1String(AtSpiPlaces::kPath)), &bridge);
}

}  // namespace
