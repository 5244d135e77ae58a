#pragma once

// The service functions' routines that the core, the link and the main window call, filled into
// `Services` (core/services.h) at start-up.
void Service_Services_Register();
