// Bluetooth devices from BlueZ: with no bus, with a bus but no BlueZ, and with a fake BlueZ on a
// private bus of the test's own (nothing of the machine's buses is used).
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QMap>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include "platform/bluetooth/bluez_devices.h"
#include "private_bus.h"
#include "test_env.h"

using namespace kv;

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

namespace {

using namespace std::chrono_literals;
using test::PrivateBus;

// BlueZ's object manager, answering GetManagedObjects with a fixed set of objects.
class FakeBluez final : public QDBusVirtualObject {
public:
    // Takes the objects by value and moves them in, so the fake answers from its own copy.
    explicit FakeBluez(ManagedObjects objects) : objects_(std::move(objects)) {}
    QString introspect(const QString&) const override { return {}; }
    // Returning false tells Qt the call was not handled, and Qt then answers the caller with an
    // error. Only the one method the tests need is served.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QLatin1String("org.freedesktop.DBus.ObjectManager") ||
            message.member() != QLatin1String("GetManagedObjects")) {
            return false;
        }
        // The custom map can be put on the bus only once its type is registered, which the test
        // does before it starts the fake.
        return connection.send(message.createReply(QVariant::fromValue(objects_)));
    }

private:
    ManagedObjects objects_;
};

// Works on its own copy of the properties, and the address given replaces any "Address" already
// among them.
QVariantMap device(const char* address, QVariantMap more) {
    more.insert(QStringLiteral("Address"), QString::fromLatin1(address));
    return more;
}

TEST(BluezDevicesTest, NoBusMeansNoDevices) {
    // The socket path does not exist, so connecting fails; the result must be an empty list and
    // not an exception.
    BluezDevices bluez(QStringLiteral("unix:path=/nonexistent/kortiva-test-bus"), 500ms);
    EXPECT_TRUE(test::await(bluez.knownDevices()).empty());
}

TEST(BluezDevicesTest, ABusWithoutBlueZMeansNoDevices) {
    PrivateBus bus;
    // Without a daemon there is nothing to test against, so the test is skipped and not failed.
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    BluezDevices bluez(bus.address(), 2000ms);
    EXPECT_TRUE(test::await(bluez.knownDevices()).empty());
}

TEST(BluezDevicesTest, ReadsTheDevicesBlueZKnows) {
    PrivateBus bus;
    if (bus.address().isEmpty()) GTEST_SKIP() << "dbus-daemon is not available";
    // Both the inner and the outer map need registering, since the reply nests one in the other.
    qDBusRegisterMetaType<Interfaces>();
    qDBusRegisterMetaType<ManagedObjects>();

    ManagedObjects objects;
    // The adapter has an address too but no Device1 interface, so it must not show up among the
    // devices.
    objects[QDBusObjectPath("/org/bluez/hci0")] = {
        {"org.bluez.Adapter1", {{"Address", "AA:AA:AA:AA:AA:AA"}}}};
    // Carries a second interface without properties, which must not disturb the reading of
    // Device1.
    objects[QDBusObjectPath("/org/bluez/hci0/dev_00_11_22_AA_BB_CC")] = {
        {"org.freedesktop.DBus.Properties", {}},
        {"org.bluez.Device1",
         device("00:11:22:AA:BB:CC",
                {{"Alias", "Kitchen TM-P20"}, {"Name", "TM-P20"}, {"Paired", true}, {"Icon", "printer"}})}};
    // The address is in lower case and the alias only repeats it with dashes. The expected device
    // has the address in capitals and an empty name. It has no Icon, only a Class, yet both its
    // flags are expected true.
    objects[QDBusObjectPath("/org/bluez/hci0/dev_00_11_22_AA_BB_CD")] = {
        {"org.bluez.Device1",
         device("00:11:22:aa:bb:cd", {{"Alias", "00-11-22-AA-BB-CD"},
                                      {"Paired", true},
                                      {"Class", QVariant::fromValue<quint32>(0x040680)}})}};
    // A device that is not paired is still listed, with both flags false.
    objects[QDBusObjectPath("/org/bluez/hci0/dev_00_11_22_AA_BB_CE")] = {
        {"org.bluez.Device1",
         device("00:11:22:AA:BB:CE", {{"Alias", "Headset"},
                                      {"Paired", false},
                                      {"Icon", "audio-headset"},
                                      {"Class", QVariant::fromValue<quint32>(0x240404)}})}};

    // A named connection of its own, separate from the one BluezDevices opens from the address.
    QDBusConnection server = QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake-bluez"));
    ASSERT_TRUE(server.isConnected());
    FakeBluez bluezObject(objects);
    ASSERT_TRUE(server.registerVirtualObject(QStringLiteral("/"), &bluezObject));
    // The name is claimed last, so whoever finds org.bluez on the bus also finds its object ready
    // to answer.
    ASSERT_TRUE(server.registerService(QStringLiteral("org.bluez")));

    BluezDevices bluez(bus.address(), 5000ms);
    const auto devices = test::await(bluez.knownDevices());

    // The devices are expected in the order of their object paths, which is also the order of the
    // QMap the fake sends.
    EXPECT_EQ(devices, (std::vector<BluetoothDevice>{
                           {"00:11:22:AA:BB:CC", "Kitchen TM-P20", true, true},
                           {"00:11:22:AA:BB:CD", "", true, true},
                           {"00:11:22:AA:BB:CE", "Headset", false, false},
                       }));
    // Taken off the bus while bluezObject, a local variable, still exists. The connection is then
    // dropped by name, because Qt keeps named connections until told otherwise.
    server.unregisterObject(QStringLiteral("/"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-bluez"));
}

}  // namespace
