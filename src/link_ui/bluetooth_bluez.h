#pragma once
// The system's Bluetooth for the port search: BlueZ through Qt Bluetooth where the program was
// built with it and the computer has an adapter; otherwise the search keeps its "not available".

#include "link/port_search.h"

#include <memory>

// A BlueZ implementation when one can work here, else null (the caller keeps "not available").
std::unique_ptr<TBluetooth_System> Bluetooth_System_Create();
