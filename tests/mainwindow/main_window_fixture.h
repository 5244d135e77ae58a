#pragma once
// The states the main-window tests build their window on, and the window laid out as at start-up.

#include "core/globals.h"
#include "core/settings.h"
#include "core/ui_action.h"
#include "link/action_queue.h"
#include "link/averaging.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "mainwindow/main_window_implementation.h"
#include "mainwindow/range_check.h"
#include "mainwindow/range_check_page.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"

#include <QRect>

#include <memory>

// Fresh settings; the fakes, the action queues and the averaging cleared; default colours; no live
// values; the design scale. The indicator column and the interactive view start from here.
inline void Column_Test_State_Reset()
{
    Settings = Settings_Class{};
    Window_Fakes_Reset();
    Fakes_Reset();
    Fake_Link_Window_Reset();
    Action_Queue_Clear();
    UI_Action_Clear();
    Averaging_Reset();
    Color_Defaults();
    Live = Live_Values_Record{};
    Scale_Percent = 100;
}

// Fresh settings and configuration (gas kind LPG), default colours and range limits, no live data,
// the fakes reset, the design scale. The pages and their texts start from here.
inline void Page_Test_State_Reset()
{
    Settings = Settings_Class{};
    Config_Object = Config_Class{};
    Config_Object.LPG_on = true;
    Color_Defaults();
    ERR_Range_Defaults();
    Live_Data_Reset();
    Window_Fakes_Reset();
    Fakes_Reset();
    Scale_Percent = 100;
}

// The main window with the range-check rows, laid out as at start-up with the column on the left.
// The lower libraries reach the program's own main-window routines (not the fakes), on a
// 1920 x 1080 work area.
inline std::unique_ptr<TForm_Orvix> Laid_Out_Main_Window()
{
    Main_Window_Register();
    Main_Work_Area_Fix(QRect(0, 0, 1920, 1080));
    auto form = Main_Window_Open();
    ERR_Range_Create_Rows();
    GEN_Layout_Main_Window(false);
    return form;
}
