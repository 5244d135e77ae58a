#pragma once

#include "core/service_functions_interface.h"

// The implementation of the Service_Functions interface that src/app registers at start-up.
Service_Functions_Interface &Service_Functions_Instance();
