/*
 * Defines the slots that let the link call the service functions through abstract interfaces,
 * without depending on their concrete classes.
 */
#include "link/connection_services_interface.h"
#include "link/loader_link_interface.h"
#include "link/viewer_capture_interface.h"

Interface_Slot<Loader_Link_Interface> Loader_Link("Loader_Link (service functions)");
Interface_Slot<Viewer_Capture_Interface> Viewer_Capture("Viewer_Capture (service functions)");
Interface_Slot<Connection_Services_Interface> Connection_Services("Connection_Services (service functions)");
