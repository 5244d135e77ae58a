#include "link_ui/bluetooth_bluez.h"

#ifdef ORVIX_HAVE_QT_BLUETOOTH

#include <QBluetoothAddress>
#include <QBluetoothHostInfo>
#include <QBluetoothLocalDevice>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

// 12 hex digits (as the port search keeps them) back to a Qt address.
QBluetoothAddress address_of(const QString &hex12)
{
    QString text;
    for (int i = 0; i + 1 < hex12.size(); i += 2) {
        if (!text.isEmpty())
            text += QLatin1Char(':');
        text += hex12.mid(i, 2);
    }
    return QBluetoothAddress(text);
}

// Paired devices are those the bound serial ports (/dev/rfcommN) lead to: a serial link to the
// controller needs such a port, and Qt Bluetooth lists no paired devices by itself.
class Bluetooth_BlueZ : public TBluetooth_System
{
public:
    bool Available() const override { return !QBluetoothLocalDevice::allDevices().isEmpty(); }

    QString Unavailable_Text() const override
    {
        return QStringLiteral("Bluetooth is not available: no Bluetooth adapter was found on this computer.");
    }

    QList<Radio> Radios() override
    {
        QList<Radio> radios;
        const QStringList ports =
            QDir(QStringLiteral("/dev")).entryList({QStringLiteral("rfcomm*")}, QDir::System, QDir::Name);
        for (const QBluetoothHostInfo &host : QBluetoothLocalDevice::allDevices()) {
            Radio radio;
            radio.Name = host.name();
            radio.Address = host.address().toString();
            QBluetoothLocalDevice local(host.address());
            for (const QString &port : ports) {
                const QString text = Port_Rfcomm_Address(QStringLiteral("/dev/") + port);
                const QBluetoothAddress address(text);
                if (address.isNull() || BT_Address_Normalise(text).isEmpty())
                    continue;
                if (local.pairingStatus(address) == QBluetoothLocalDevice::Unpaired)
                    continue;
                bool known = false;
                for (const Device &d : radio.Paired)
                    known = known || BT_Address_Normalise(d.Address) == BT_Address_Normalise(text);
                if (!known)
                    radio.Paired.append({text, text});
            }
            radios.append(radio);
        }
        return radios;
    }

    bool Device_Connected(const QString &radio_address, const QString &device_address) override
    {
        QBluetoothLocalDevice local(address_of(radio_address));
        if (!local.isValid())
            return false;
        return local.connectedDevices().contains(address_of(device_address));
    }

    // The desktop's own Bluetooth manager does the pairing (it shows known and new devices).
    bool Select_Devices() override
    {
        static const QList<QStringList> tools = {
            {QStringLiteral("blueman-manager")},
            {QStringLiteral("gnome-control-center"), QStringLiteral("bluetooth")},
            {QStringLiteral("bluedevil-wizard")},
            {QStringLiteral("blueberry")},
        };
        for (const QStringList &tool : tools) {
            const QString program = QStandardPaths::findExecutable(tool.first());
            if (!program.isEmpty() && QProcess::startDetached(program, tool.mid(1)))
                return true;
        }
        return false;
    }

    bool Remove_Device(const QString &radio_address, const QString &device_address) override
    {
        // Kept until the next request, so that the system's answer has somewhere to go.
        remover_ = std::make_unique<QBluetoothLocalDevice>(address_of(radio_address));
        if (!remover_->isValid())
            return false;
        remover_->requestPairing(address_of(device_address), QBluetoothLocalDevice::Unpaired);
        return true;
    }

private:
    std::unique_ptr<QBluetoothLocalDevice> remover_;
};

} // namespace

std::unique_ptr<TBluetooth_System> Bluetooth_System_Create()
{
    auto system = std::make_unique<Bluetooth_BlueZ>();
    if (!system->Available())
        return nullptr;
    return system;
}

#else

std::unique_ptr<TBluetooth_System> Bluetooth_System_Create() { return nullptr; }

#endif
