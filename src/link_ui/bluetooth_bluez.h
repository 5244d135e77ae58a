#pragma once
// The system's Bluetooth for the port search: BlueZ through the program's Bluetooth module
// (link_ui/bluetooth_adapters.h), opened with the search's first question about Bluetooth. Without
// the module or an adapter the search keeps its "not available", with the reason.

#include "link/port_search.h"

#include <QStringList>

#include <memory>

// The port search's Bluetooth; nothing is loaded until it is first asked something. `folders`:
// where the module is looked for (empty: the program's module folders, core/program_module.h).
std::unique_ptr<TBluetooth_System> Bluetooth_System_Create(const QStringList &folders = {});
