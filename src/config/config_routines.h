#pragma once

// Pure routines of the configuration editor that the indicators also use.

#include "config/config_types.h" // the injector types' time windows

#include <QString>

#include <cstdint>

// Consumption in tenths as text: one decimal below 10.0, a whole number from 10.0 on.
QString CNP_Value_Text(std::int32_t tenths);
