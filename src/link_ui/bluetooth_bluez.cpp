/*
 * Answers the port search's Bluetooth questions through a module that is loaded on the first of
 * them. Whatever needs an adapter goes through Adapters(), which tries to open the module once and
 * from then on returns the same pointer or null, so callers test it before use. Paired devices are
 * worked out from the bound serial ports, and pairing itself is handed to a desktop tool started
 * as a separate program.
 */
#include "link_ui/bluetooth_bluez.h"

#include "core/child_process.h"
#include "core/program_module.h"
#include "link_ui/bluetooth_adapters.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// 12 hex digits (as the port search keeps them) to the "AA:BB:CC:DD:EE:FF" form.
QString address_of(const QString &hex12)
{
    // Takes the digits two at a time, so "001A7D" becomes "00:1A:7D"; a last odd digit is dropped
    // and empty text stays empty.
    QString text;
    for (int i = 0; i + 1 < hex12.size(); i += 2) {
        if (!text.isEmpty())
            text += QLatin1Char(':');
        text += hex12.mid(i, 2);
    }
    return text;
}

// Paired devices are those the bound serial ports (/dev/rfcommN) lead to: a serial link to the
// controller needs such a port, and Qt Bluetooth lists no paired devices by itself.
class Bluetooth_BlueZ : public TBluetooth_System
{
public:
    explicit Bluetooth_BlueZ(QStringList folders) : folders_(std::move(folders)) {}

    bool Available() const override
    {
        Bluetooth_Adapters *adapters = Adapters();
        return adapters && !adapters->Hosts().isEmpty();
    }

    QString Unavailable_Text() const override
    {
        // Asking for the adapters first fills error_, so the reason is there even when this is the
        // first question put to the object.
        if (!Adapters())
            return QStringLiteral("Bluetooth is not available: the program's Bluetooth module could not be opened (%1).")
                .arg(error_);
        return TBluetooth_System::Unavailable_Text();
    }

    QList<Radio> Radios() override
    {
        QList<Radio> radios;
        Bluetooth_Adapters *adapters = Adapters();
        if (!adapters)
            return radios;
        // Device nodes are not regular files, so QDir lists them only with the System filter.
        const QStringList ports =
            QDir(QStringLiteral("/dev")).entryList({QStringLiteral("rfcomm*")}, QDir::System, QDir::Name);
        for (const Bluetooth_Adapters::Host &host : adapters->Hosts()) {
            Radio radio;
            radio.Name = host.Name;
            radio.Address = host.Address;
            for (const QString &port : ports) {
                const QString text = Port_Rfcomm_Address(QStringLiteral("/dev/") + port);
                // A port with no usable address is skipped, and a device goes only under an
                // adapter that knows it as paired.
                if (BT_Address_Normalise(text).isEmpty() || !adapters->Paired(host.Address, text))
                    continue;
                // Two ports may lead to the same device; the normalised forms are compared so that
                // it is listed once.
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
        Bluetooth_Adapters *adapters = Adapters();
        return adapters && adapters->Connected(address_of(radio_address), address_of(device_address));
    }

    // The desktop's own Bluetooth manager does the pairing (it shows known and new devices).
    bool Select_Devices() override
    {
        if (!Available())
            return false;
        static const QList<QStringList> tools = {
            {QStringLiteral("blueman-manager")},
            {QStringLiteral("gnome-control-center"), QStringLiteral("bluetooth")},
            {QStringLiteral("bluedevil-wizard")},
            {QStringLiteral("blueberry")},
        };
        for (const QStringList &tool : tools) {
            const QString program = QStandardPaths::findExecutable(tool.first());
            // A tool that is installed but does not start gives way to the next one. True means
            // only that a tool was started, not that a device was paired.
            if (!program.isEmpty() && Child_Start_Detached(program, tool.mid(1)))
                return true;
        }
        return false;
    }

    bool Remove_Device(const QString &radio_address, const QString &device_address) override
    {
        Bluetooth_Adapters *adapters = Adapters();
        return adapters && adapters->Unpair(address_of(radio_address), address_of(device_address));
    }

private:
    // The module's adapters, opened with the first question; null (with error_) when it cannot be.
    Bluetooth_Adapters *Adapters() const
    {
        if (tried_)
            return adapters_;
        // Set before the attempt, so a module that failed to open is not tried again and error_
        // keeps its reason.
        tried_ = true;
        const QStringList folders = folders_.isEmpty() ? Program_Module_Folders() : folders_;
        using Make = Bluetooth_Adapters *(*)();
        if (auto make = reinterpret_cast<Make>(Program_Module_Routine(QLatin1String(Bluetooth_Module_File),
                                                                      Bluetooth_Module_Routine, folders, &error_)))
            adapters_ = make();
        return adapters_;
    }

    QStringList folders_;
    // Mutable because a const question, Available or Unavailable_Text, may be the one that opens
    // the module.
    mutable bool tried_ = false;
    mutable Bluetooth_Adapters *adapters_ = nullptr; // the module's own, kept for the run
    mutable QString error_;
};

} // namespace

std::unique_ptr<TBluetooth_System> Bluetooth_System_Create(const QStringList &folders)
{
    return std::make_unique<Bluetooth_BlueZ>(folders);
}
