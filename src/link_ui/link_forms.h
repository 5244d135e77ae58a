#pragma once

// Link windows: port search, communication fault, controller serial number.
// Each window is created once at start-up (in the order of the window table) and lives for the
// whole run; its global reference is its object name.

#include "core_ui/form_base.h"

// communication fault window
class TForm_Bv_Error : public TForm_Base
{
public:
    explicit TForm_Bv_Error(QWidget *parent = nullptr);
};
extern TForm_Bv_Error *Form_Bv_Error;

// COM and Bluetooth port search
class TForm_Port : public TForm_Base
{
public:
    explicit TForm_Port(QWidget *parent = nullptr);
};
extern TForm_Port *Form_Port;

// controller serial number
class TForm_NUM : public TForm_Base
{
public:
    explicit TForm_NUM(QWidget *parent = nullptr);
};
extern TForm_NUM *Form_NUM;
