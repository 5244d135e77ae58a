/*
 * Holds the one definition of each interface slot through which the main window reaches the
 * service functions and the viewer. The text given to a slot carries its variable's name, so
 * rename both together.
 */
#include "mainwindow/messenger_views_interface.h"
#include "mainwindow/service_commands_interface.h"
#include "mainwindow/service_shutdown_interface.h"
#include "mainwindow/service_timers_interface.h"
#include "mainwindow/viewer_window_capture_interface.h"

Interface_Slot<Service_Commands_Interface> Service_Commands("Service_Commands (service functions)");
Interface_Slot<Service_Timers_Interface> Service_Timers("Service_Timers (service functions)");
Interface_Slot<Service_Shutdown_Interface> Service_Shutdown("Service_Shutdown (service functions)");
Interface_Slot<Messenger_Views_Interface> Messenger_Views("Messenger_Views (service functions)");
Interface_Slot<Viewer_Window_Capture_Interface> Viewer_Window_Capture("Viewer_Window_Capture (service functions)");
