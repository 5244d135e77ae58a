#pragma once

// What the core asks of the calibration: its part of the settings file, the answers of the message
// window, its queued window actions. The calibration data that the link sends and receives is
// Calibration_Data (link/calibration_data.h). The calibration implements these interfaces and src/app
// registers it in each slot at start-up; the libraries above the core declare their own.

#include "core/interface_slot.h"

// The calibration's part of the settings file: its keys read and written with the others, and what
// the reader rebuilds from them.
class Calibration_Settings_Interface
{
public:
    virtual ~Calibration_Settings_Interface() = default;

    virtual void ACB_Type_List_Build() = 0;
    virtual void CLB_Legend_Create() = 0;
    virtual void ADJ_Settings_Load() = 0; // ADJ_* keys from the held settings file
    virtual void ACB_Settings_Save() = 0; // ACB_* keys into the held settings file
    virtual void ADJ_Settings_Save() = 0; // ADJ_* keys into the held settings file
};

extern Interface_Slot<Calibration_Settings_Interface> Calibration_Settings;

// What the answers of the message window start: the auto-calibration prompt and the restoration of
// the defaults.
class Calibration_Prompt_Answers_Interface
{
public:
    virtual ~Calibration_Prompt_Answers_Interface() = default;

    // The answer to the auto-calibration prompt: OK begins the auto-calibration (start button
    // down, the monitor's border icons removed, ACB_Start_Stop) or the injector adjustment (its
    // start button down, ADJ_Start_Stop); Cancel closes the auto-calibration monitor.
    virtual void ACB_Begin() = 0;
    virtual void ADJ_Begin() = 0;
    virtual void ACB_Monitor_Close() = 0;
    virtual void CLB_Default_Diagram() = 0;
    virtual void TAB_Default() = 0;
    virtual void TAB_Color() = 0;
    virtual void ADJ_Factors_Reset() = 0;
};

extern Interface_Slot<Calibration_Prompt_Answers_Interface> Calibration_Prompt_Answers;

// The calibration's queued window actions and what a skin switch refreshes.
class Calibration_UI_Actions_Interface
{
public:
    virtual ~Calibration_UI_Actions_Interface() = default;

    virtual void ACB_Settings_Apply() = 0;
    virtual void Dashboard_Show() = 0; // Button_CLB_DIC down := Dashboard_On; the dashboard shown
    virtual void RPM_Reference_Colour_Remember() = 0; // after a skin switch
};

extern Interface_Slot<Calibration_UI_Actions_Interface> Calibration_UI_Actions;
