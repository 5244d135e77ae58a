#pragma once

// What the main window's shutdown asks of the service functions: the usage log's files deleted
// when no upload started, the wait for the three FTP connections (whether each one exists, and
// closing them when the wait runs out), and the master-mode server's files cleaned up.
// The service functions register their implementation in `Service_Shutdown` at start-up.

#include "core/interface_slot.h"

class Service_Shutdown_Interface
{
public:
    virtual ~Service_Shutdown_Interface() = default;

    virtual void Log_Files_Delete() = 0;
    virtual bool Log_FTP_Exists() = 0;
    virtual bool FTP_Exists() = 0;
    virtual bool Master_FTP_Exists() = 0;
    virtual void Log_FTP_Close() = 0;
    virtual void FTP_Close() = 0;
    virtual void Master_FTP_Close() = 0;
    virtual void Master_Server_Cleanup() = 0;
};

extern Interface_Slot<Service_Shutdown_Interface> Service_Shutdown;
