#pragma once

#include "config/car_file_service_book_interface.h"
#include "core/loader_captions_interface.h"
#include "core/service_answers_interface.h"
#include "link/connection_services_interface.h"
#include "link/loader_link_interface.h"
#include "link/viewer_capture_interface.h"
#include "link_ui/report_live_values_interface.h"
#include "mainwindow/messenger_views_interface.h"
#include "mainwindow/service_commands_interface.h"
#include "mainwindow/service_shutdown_interface.h"
#include "mainwindow/service_timers_interface.h"
#include "mainwindow/viewer_window_capture_interface.h"

// Registers the service functions' implementation of every interface the layers below them call
// (src/app at start-up, and tests that run the real service functions behind the lower libraries).
void Service_Register_All();

// The service functions' part of the start-up.
void Log_Timer_Set(int ms); // the usage log's first upload
void Messenger_Timer_Set(int ms); // the messenger's poll timer (the main window's)
