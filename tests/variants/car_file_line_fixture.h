#pragma once
// The program's main window on the line to the controller simulator with the real calibration and
// the car-file pages, its configuration folder in a temporary one: the fixture of the checks that
// read a controller, save its car file and open it again on the line. Each test's fixture derives
// from it and adds what it compares.
#include "calibration/calibration_implementation.h"
#include "calibration/tab_rpm_line_fixture.h"
#include "config/car_files_ui.h"
#include "config/car_page.h"
#include "config/car_page_builder.h"
#include "config/car_registry.h"
#include "config/cfg_page_init.h"
#include "core/globals.h"
#include "link/action_queue.h"
#include "link/cfg_transfer.h"
#include "support/fake_calibration.h"
#include "support/main_window_test.h"
#include "variants/variants.h"

#include <QDir>
#include <QTemporaryDir>

#include <type_traits>

class Car_File_On_The_Line : public Main_Window_Test<Calibration_On_The_Line>
{
protected:
    QTemporaryDir dir;
    QString saved_config_dir;
    Config_Class saved_config;

    void SetUp() override
    {
        Calibration_On_The_Line::SetUp();
        // The real calibration: the curves' quantiser, the RPM table and the tables of the car file.
        Calibration_Register_All();
        ASSERT_TRUE(dir.isValid());
        saved_config = Config_Object;
        saved_config_dir = Config_Dir;
        Config_Dir = dir.filePath(QStringLiteral("config"));
        QDir().mkpath(Config_Dir);
        Car_Files = Car_Files_Class{};
        Car_Page = Car_Page_Class{};
        Car_Registry = Car_Registry_Class{};
        CFG_Page_Init();
        CFG_Car_Page_Register();
        Open_Main_Window();
    }
    void TearDown() override
    {
        line.Close();
        Close_Main_Window();
        Variants_Select(Program_Build::B5_20);
        Fake_Calibration_Register();
        Fake_Calibration_Register_Config();
        Config_Dir = saved_config_dir;
        Config_Object = saved_config;
        Car_Files = Car_Files_Class{};
        Car_Registry = Car_Registry_Class{};
        Calibration_On_The_Line::TearDown();
    }
    // What the simulated controller holds now, as `of` takes it from the controller.
    template <class Of>
    auto Held_By(Of of)
    {
        std::invoke_result_t<Of, sim::Sim_Controller &> held{};
        sim.with_controller([&](sim::Sim_Controller &c) { held = of(c); });
        return held;
    }
    // The sends a save or an open queued from frame `from` on, gone out and answered, then `polls`
    // polls more.
    void Sent_After(int from, int polls = 2)
    {
        ASSERT_GE(sim.wait_for_command(50, 6000, from), 0) << "no parameter block sent";
        ASSERT_TRUE(Wait_Until([] { return Action_Queue.Count == 0 && !CFG_Transfer.CFG_Write_Pending; }, Link_Timeout,
                               "sends done"));
        Wait_Polls(polls);
    }
};
