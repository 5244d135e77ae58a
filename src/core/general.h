#pragma once
// The general routines shared by every subsystem, one header per topic. Routines that need fonts or
// widgets live in core_ui/general_ui.h.

#include "core/byte_order.h"
#include "core/counted_arrays.h"
#include "core/curves.h"
#include "core/file_routines.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
