#include "link/link_window_interface.h"

Interface_Slot<Link_Window_Interface> Link_Window("Link_Window (the windows above the link)");
