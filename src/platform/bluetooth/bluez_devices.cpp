#include "platform/bluetooth/bluez_devices.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QLoggingCategory>
#include <QMap>
#include <QUuid>
#include <QVariantMap>

#include <utility>

#include <qcoro/qcorodbuspendingcall.h>
#include <qcoro/qcorotask.h>

Q_LOGGING_CATEGORY(lcBluez, "kortiva.platform.bluez")

namespace kv {
namespace {

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;

const QString kDeviceInterface = QStringLiteral("org.bluez.Device1");

// Class of device: major class 6 is an imaging device; within it, bit 7 marks a printer.
bool isPrinterClass(quint32 classOfDevice) {
    return ((classOfDevice >> 8) & 0x1F) == 6 && (classOfDevice & 0x80) != 0;
}

BluetoothDevice toDevice(const QVariantMap& props) {
    BluetoothDevice device;
    device.address = props.value(QStringLiteral("Address")).toString().toUpper();
    // BlueZ makes up an alias from the address for a device without a name; that is no name.
    const QString alias = props.value(QStringLiteral("Alias")).toString();
    QString madeUp = device.address;
    madeUp.replace(QLatin1Char(':'), QLatin1Char('-'));
    device.name = (alias.isEmpty() || alias.compare(madeUp, Qt::CaseInsensitive) == 0)
                      ? props.value(QStringLiteral("Name")).toString()
                      : alias;
    device.paired = props.value(QStringLiteral("Paired")).toBool();
    device.isPrinter = props.value(QStringLiteral("Icon")).toString() == QLatin1String("printer") ||
                       isPrinterClass(props.value(QStringLiteral("Class")).toUInt());
    return device;
}

}  // namespace

BluezDevices::BluezDevices(QString busAddress, std::chrono::milliseconds timeout)
    : busAddress_(std::move(busAddress)), timeout_(timeout) {
    if (!busAddress_.isEmpty()) {
        connectionName_ =
            QStringLiteral("kortiva-bluez-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
}

BluezDevices::~BluezDevices() {
    if (!connectionName_.isEmpty()) QDBusConnection::disconnectFromBus(connectionName_);
}

QCoro::Task<std::vector<BluetoothDevice>> BluezDevices::knownDevices() {
    std::vector<BluetoothDevice> devices;
    QDBusConnection bus = busAddress_.isEmpty() ? QDBusConnection::systemBus()
                                                : QDBusConnection::connectToBus(busAddress_, connectionName_);
    if (!bus.isConnected()) {
        qCDebug(lcBluez) << "no D-Bus bus to ask for Bluetooth devices";
        co_return devices;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.bluez"), QStringLiteral("/"),
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    const QDBusMessage reply = co_await bus.asyncCall(call, static_cast<int>(timeout_.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty() ||
        reply.signature() != QLatin1String("a{oa{sa{sv}}}")) {
        qCDebug(lcBluez) << "BlueZ does not answer:" << reply.errorMessage();
        co_return devices;
    }
    const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().constFirst().value<QDBusArgument>());
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto device = it->constFind(kDeviceInterface);
        if (device != it->cend()) devices.push_back(toDevice(*device));
    }
    co_return devices;
}

}  // namespace kv
