#pragma once
// The computer's Bluetooth adapters as the program's Bluetooth module (Bluetooth_Module_File, Qt
// Bluetooth on BlueZ) sees them. The module is opened with the first question the port search asks
// (link_ui/bluetooth_bluez.cpp), so a start does not load Qt Bluetooth. Addresses are in the
// "AA:BB:CC:DD:EE:FF" form.

#include <QList>
#include <QString>

class Bluetooth_Adapters
{
public:
    struct Host
    {
        QString Name;
        QString Address;
    };
    virtual ~Bluetooth_Adapters() = default;
    // The local adapters; none where the computer has no Bluetooth.
    virtual QList<Host> Hosts() = 0;
    // Whether the adapter knows the device as paired (false for an address that is no address).
    virtual bool Paired(const QString &host, const QString &device) = 0;
    // Whether the device has a connection to the adapter now.
    virtual bool Connected(const QString &host, const QString &device) = 0;
    // Asks the adapter to forget the device; false when the adapter is not there.
    virtual bool Unpair(const QString &host, const QString &device) = 0;
};

// The Bluetooth module's file and its one routine (extern "C" Bluetooth_Adapters *Orvix_Bluetooth_Adapters()).
inline constexpr const char *Bluetooth_Module_File = "liborvix_bluetooth.so";
inline constexpr const char *Bluetooth_Module_Routine = "Orvix_Bluetooth_Adapters";
