/*
 * Puts the program's global state into a known shape, opens a main window on it and restores the
 * saved part when the test ends. The order matters in both directions: values are saved before
 * they are overwritten and the window opens on the reset state, while at the end the window goes
 * before the saved values return. A derived fixture calls this SetUp first and then changes what
 * it needs.
 */
#pragma once
// A main window for the injector-panel and gas-button tests: the two indicator panels and the
// page's group boxes at known design sizes, the link's state reset.

#include "config/cfg_page_controls.h"
#include "config/gas_buttons.h"
#include "config/injector_panels.h"
#include "core/globals.h"
#include "core/settings.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/live_data.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/f1_view.h"
#include "core_ui/user_font.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "support/fake_link_window.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"
#include "support/mock_osc_page.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class Injector_Form_Test : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // Settings are reset here but not put back in TearDown, so a test can't count on values
        // from before it.
        Settings = Settings_Class{};
        Window_Fakes_Reset();
        Fakes_Reset();
        Fake_Link_Window_Reset();
        Action_Queue_Clear();
        Color_Defaults();
        // A copy of the whole configuration, taken before the fields at the end of SetUp are
        // overwritten.
        saved_config = Config_Object;
        saved_version = FW_Ident.FW_Version_Number;
        saved_connected = Link_Connected;
        saved_master = Master_Mode;
        Live = Live_Values_Record{};
        Gas_Buttons = Gas_Buttons_Class{};
        saved_view = F1_View.Design.F1_Widget_Present;
        Injector_Panels = Injector_Panels_Class{};
        CFG_Transfer.CFG_Controls_Ready = true;
        Scale_Percent = 100;
        Master_Mode = false;
        Link_Connected = true;
        FW_Ident.FW_Version_Number = 585;
        // The oscilloscope's start button can be pressed, as on a window that has the page.
        ON_CALL(osc_page, Begin_Enabled).WillByDefault(::testing::Return(true));
        // The rectangles below need the form and its page controls, so they can be set only after
        // this.
        Open_Main_Window();
        GEN_Set_Design_Rect(form->Panel_GEN_PI, 0, 200, 165, 86);
        GEN_Set_Design_Rect(form->Panel_GEN_GI, 0, 310, 165, 86);
        GEN_Set_Design_Rect(CFG_Pages()->GroupBox_CFG_GI_Ratio, 250, 0, 180, 170);
        GEN_Set_Design_Rect(CFG_Pages()->GroupBox_CFG_GI_Block, 440, 0, 180, 170);
        Config_Object.Inject_Num = 4;
        Config_Object.Inject_Ratio_12 = 33;
        Config_Object.Inject_Ratio_34 = 67;
        Config_Object.Gas_Injectors_Lock = 0;
    }

    void TearDown() override
    {
        // The panels are freed while the window still exists.
        Injector_Panels_Free();
        Close_Main_Window();
        // Deletions requested with deleteLater() would wait for an event loop; sending them here
        // finishes them before the globals change back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Config_Object = saved_config;
        FW_Ident.FW_Version_Number = saved_version;
        Link_Connected = saved_connected;
        Master_Mode = saved_master;
        Action_Queue_Clear();
        Live = Live_Values_Record{};
        Injector_Panels = Injector_Panels_Class{};
        F1_View.Design.F1_Widget_Present = saved_view;
    }

    // The codes waiting in the action queue, oldest first.
    static std::vector<int> Queued()
    {
        std::vector<int> codes;
        // The queue's slots count from 1: with a count of 2 the codes are in slots 1 and 2. An
        // empty queue gives an empty vector.
        for (int i = 1; i <= Action_Queue.Count; ++i)
            codes.push_back(Action_Queue.Slot[i]);
        return codes;
    }
    ::testing::NiceMock<Mock_OSC_Page> osc_page;
    Config_Class saved_config;
    qint32 saved_version = 0;
    bool saved_connected = false, saved_master = false;
    std::array<bool, F1_Widget_Count> saved_view{};
};
