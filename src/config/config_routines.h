#pragma once

// Pure routines of the configuration editor that the indicators also use.

#include <QString>

#include <cstdint>

// Consumption in tenths as text: one decimal below 10.0, a whole number from 10.0 on.
QString CNP_Value_Text(std::int32_t tenths);
// Time window (microseconds) of an injector type for the jet indicator; false (outputs untouched)
// for a type without one.
bool Injector_Type_RPM_Range(int type, std::int32_t &lo, std::int32_t &hi);
