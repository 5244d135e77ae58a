#pragma once

// What the main window asks of the calibration pages: their layout and colours, their hot keys, the
// work mode, its own start, menus, buttons and timers, and the dashboard map. The calibration
// implements them and src/app registers it in each slot at start-up.

#include "core/interface_slot.h"

#include <cstdint>

// The calibration pages as the main window's layout and colour scheme place and paint them.
class Calibration_Layout_Interface
{
public:
    virtual ~Calibration_Layout_Interface() = default;

    virtual void FAC_Page_Layout() = 0;
    virtual void TAB_Layout() = 0;
    virtual void TAB_Show(bool) = 0;
};

extern Interface_Slot<Calibration_Layout_Interface> Calibration_Layout;

// The calibration pages' answers to the main window's hot keys.
class Calibration_Hot_Keys_Interface
{
public:
    virtual ~Calibration_Hot_Keys_Interface() = default;

    virtual void CLB_Map_Key_Move(std::uint16_t key) = 0;
    virtual void CLB_Map_Key_Select(std::uint16_t key) = 0;
    virtual void CLB_Point_Key_Move(std::uint16_t key) = 0;
    virtual void CLB_Point_Key_Select(std::uint16_t key) = 0;
    virtual void FAC_Point_Key_Move(std::uint16_t key) = 0;
    virtual void FAC_Point_Key_Select(std::uint16_t key) = 0;
    virtual void FAC_Point_Unselect() = 0;
    virtual void TAB_Tail_Tick() = 0;
};

extern Interface_Slot<Calibration_Hot_Keys_Interface> Calibration_Hot_Keys;

// What a change of the work mode (gas, petrol, measuring) asks of the calibration.
class Calibration_Work_Mode_Interface
{
public:
    virtual ~Calibration_Work_Mode_Interface() = default;

    virtual void ACB_Measure_Stop() = 0;
    virtual void DIC_Wait_Arm() = 0;
    virtual void CLB_Legend_Show(bool) = 0;
    virtual void CLB_Legend_Item_Text(int line, bool enabled) = 0;
};

extern Interface_Slot<Calibration_Work_Mode_Interface> Calibration_Work_Mode;

// What the main window's start, menus, buttons and timers ask of the calibration.
class Calibration_Main_Window_Interface
{
public:
    virtual ~Calibration_Main_Window_Interface() = default;

    virtual void ACB_Innov_Set_3() = 0;
    virtual void CLB_Legend_Buttons_Apply() = 0; // legend buttons down as their show flags say
    virtual void CLB_Map_Tools_Enable() = 0;
    virtual void RPM_Timer_Set(int ms) = 0; // UpDown_RPM_Timer of the prepared RPM settings window
    virtual void ADJ_Show() = 0; // the injector adjustment window
    virtual void Timer_Injection_DiagramTimer() = 0;
    virtual void CLB_Default_Points() = 0;
    virtual void RPM_Divider_Changed() = 0;
};

extern Interface_Slot<Calibration_Main_Window_Interface> Calibration_Main_Window;

// What the dashboard map asks of the learned map.
class Dashboard_Map_Interface
{
public:
    virtual ~Dashboard_Map_Interface() = default;

    virtual bool DIC_Cell_Learned(int kind, int column) = 0;
    virtual int DIC_First_Column() = 0;
};

extern Interface_Slot<Dashboard_Map_Interface> Dashboard_Map;
