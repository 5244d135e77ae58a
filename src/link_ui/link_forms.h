#pragma once

// Link windows: port search, communication fault, controller serial number.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"
#include "link_ui/form_bv_error.h" // communication fault window
#include "link_ui/form_serial.h"   // controller serial number

// COM and Bluetooth port search
class TForm_Port : public TForm_Base
{
public:
    explicit TForm_Port(QWidget *parent = nullptr);
};
extern TForm_Port *Form_Port;
