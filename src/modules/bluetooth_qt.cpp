// The computer's Bluetooth adapters through Qt Bluetooth (BlueZ), in a module of its own: the port
// search opens it with its first question about Bluetooth (link_ui/bluetooth_bluez.cpp), so a start
// does not load Qt Bluetooth.

#include "link_ui/bluetooth_adapters.h"

#include <QBluetoothAddress>
#include <QBluetoothHostInfo>
#include <QBluetoothLocalDevice>

#include <memory>

namespace {

class Qt_Bluetooth_Adapters final : public Bluetooth_Adapters
{
public:
    QList<Host> Hosts() override
    {
        QList<Host> hosts;
        for (const QBluetoothHostInfo &host : QBluetoothLocalDevice::allDevices())
            hosts.append({host.name(), host.address().toString()});
        return hosts;
    }

    bool Paired(const QString &host, const QString &device) override
    {
        const QBluetoothAddress address(device);
        if (address.isNull())
            return false;
        QBluetoothLocalDevice local{QBluetoothAddress(host)};
        return local.pairingStatus(address) != QBluetoothLocalDevice::Unpaired;
    }

    bool Connected(const QString &host, const QString &device) override
    {
        QBluetoothLocalDevice local{QBluetoothAddress(host)};
        if (!local.isValid())
            return false;
        return local.connectedDevices().contains(QBluetoothAddress(device));
    }

    bool Unpair(const QString &host, const QString &device) override
    {
        // Kept until the next request, so that the system's answer has somewhere to go.
        remover_ = std::make_unique<QBluetoothLocalDevice>(QBluetoothAddress(host));
        if (!remover_->isValid())
            return false;
        remover_->requestPairing(QBluetoothAddress(device), QBluetoothLocalDevice::Unpaired);
        return true;
    }

private:
    std::unique_ptr<QBluetoothLocalDevice> remover_;
};

} // namespace

// The module's one entry: the adapters, made once and kept for the run.
extern "C" Q_DECL_EXPORT Bluetooth_Adapters *Orvix_Bluetooth_Adapters()
{
    static Qt_Bluetooth_Adapters adapters;
    return &adapters;
}
