#pragma once

#include "diagnostics/obd_scan_rows.h"

#include <QList>

#include <array>
#include <cstdint>

class QLabel;

// Registers the implementation in the slot of every interface the lower libraries declare for the
// diagnostics (src/app at start-up, and the diagnostics' tests).
void Diagnostics_Register_All();

// The OBD_* keys from the held settings file; the page's rows rebuilt for them.
void OBD_Settings_Load();
// The OBD page enabled, its trace sized and its captions written; the labels' font follows.
void OBD_Page_Refresh();
// The OBD page's value labels in row order.
QList<QLabel *> OBD_Value_Labels();
