// The main window's controls follow the firmware of the identified controller.
#include "core/globals.h"
#include "support/mock_obd_page.h"
#include "support/mock_calibration_pages.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"
#include "core/msg.h"
#include "core/settings.h"
#include "link/config_class.h"
#include "link/ident.h"
#include "link/link_engine.h"
#include "link_ui/firmware_switches.h"
#include "link_ui/mock_cfg_page_link.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FirmwareSwitches : public Main_Window_Test<>
{
protected:
    // The calibration's pages as this library sees them.
    Calibration_Pages_Double pages;
    void SetUp() override
    {
        Settings = Settings_Class{};
        Fakes_Reset();
        Config_Object = Config_Class{};
        Link_Connected = false;
        Open_Main_Window();
    }
    void TearDown() override
    {
        ::testing::Mock::VerifyAndClearExpectations(&CFG_Page_Link_Double());
        MSG_Close();
        Close_Main_Window();
        Firmware(0, "");
        FW_Ident.Ident_Level = 0;
    }

    // The firmware of an identified controller, then the feature switches as identification runs them.
    static void Firmware(int version, const char *date)
    {
        FW_Ident.FW_Version_Number = version;
        FW_Ident.FW_Small_Family_Flag = version < 400;
        FW_Ident.FW_Byte_Order_Flag = !FW_Ident.FW_Small_Family_Flag;
        FW_Ident.FW_Variant_Flag = version >= 160 && version <= 199;
        Config_Object.Program_Date = QString::fromLatin1(date);
    }
    void Apply(int version, const char *date = "2020.01.01")
    {
        Firmware(version, date);
        FW_Features_Apply();
    }
};

}   // namespace

TEST_F(FirmwareSwitches, MenusAndGroupsFollowTheFirmwareLevel)
{
    // The OBD page's factor clearing, as its builder is told.
    ::testing::NiceMock<Mock_OBD_Page> page;
    bool clear_enabled = false;
    ON_CALL(page, Factors_Clear_Enable).WillByDefault([&](bool on) { clear_enabled = on; });
    form->Menu_Tools_TS->setEnabled(false);
    Apply(585);   // big family, level 85 below 87
    EXPECT_TRUE(form->Menu_Tools_Valve->isEnabled());
    EXPECT_FALSE(form->Menu_Tools_TS->isEnabled());   // left as it stood
    EXPECT_TRUE(clear_enabled);
    EXPECT_FALSE(pages.fac_diagram.isEnabled());   // level 85 always has the diagram
    EXPECT_TRUE(form->Panel_GEN_Range->isVisibleTo(form->Panel_GEN_Ind));
    EXPECT_TRUE(form->Button_GEN_ID->isChecked());
    EXPECT_TRUE(form->Timer_Injection_Diagram->isActive());

    Apply(362);   // small family, level 62: nothing of the later levels, no spread gauge
    EXPECT_FALSE(form->Menu_Tools_Valve->isEnabled());
    EXPECT_TRUE(form->Menu_Tools_TS->isEnabled());   // small family from 360
    Apply(585);
    EXPECT_TRUE(form->Menu_Tools_TS->isEnabled());   // never switched off by the firmware
    Apply(362);
    EXPECT_FALSE(clear_enabled);
    EXPECT_FALSE(form->Panel_GEN_Range->isVisibleTo(form->Panel_GEN_Ind));

    Apply(377);   // small family at 77 of a family other than 1: the diagram box; the switching table
    EXPECT_TRUE(pages.fac_diagram.isEnabled());
    EXPECT_FALSE(form->Panel_GEN_Range->isVisibleTo(form->Panel_GEN_Ind));   // small family below 382
    Apply(382);
    EXPECT_TRUE(form->Panel_GEN_Range->isVisibleTo(form->Panel_GEN_Ind));
}

TEST_F(FirmwareSwitches, DiagramBoxIsUntickedWithoutTheDiagramFirmware)
{
    pages.fac_diagram.setChecked(true);
    Apply(377);
    EXPECT_TRUE(pages.fac_diagram.isChecked());
    Apply(177);   // family 1 has no diagram
    EXPECT_FALSE(pages.fac_diagram.isChecked());
    EXPECT_FALSE(pages.fac_diagram.isEnabled());
}

TEST_F(FirmwareSwitches, TheConfigurationPagesGetTheSwitchesOfEachIdentification)
{
    // The pages' groups are the configuration editor's: it gets the switches as they were decided.
    using ::testing::Field;
    EXPECT_CALL(CFG_Page_Link_Double(), FW_Switches_Show(Field(&FW_Feature_Switches::GPG_PI_Visible, false)));
    Apply(587);
    ::testing::Mock::VerifyAndClearExpectations(&CFG_Page_Link_Double());
    EXPECT_CALL(CFG_Page_Link_Double(),
                FW_Switches_Show(::testing::AllOf(Field(&FW_Feature_Switches::GPG_PI_Visible, true),
                                                  Field(&FW_Feature_Switches::GI_Ratio_Block, true))));
    Apply(585);
}

TEST_F(FirmwareSwitches, FirmwareMenuItemFollowsTheFirmwareName)
{
    form->Menu_About_FirmWare->setEnabled(false);
    Config_Object.Program_Name = QStringLiteral("BVflux6");
    Config_Object.Program_Version = QStringLiteral("5.85");
    FW_Version_Parse();
    EXPECT_TRUE(form->Menu_About_FirmWare->isEnabled());
    Config_Object.Program_Name.clear();
    FW_Version_Parse();
    EXPECT_FALSE(form->Menu_About_FirmWare->isEnabled());
}

TEST_F(FirmwareSwitches, UpdateCheckLocksTheMainWindowOnlyForAnOutdatedProgram)
{
    FW_Ident.Ident_Level = 0x40;
    EXPECT_TRUE(FW_Update_Check(false));   // kind 7: no download page is opened
    EXPECT_FALSE(form->isEnabled());
    FW_Ident.Ident_Level = 3;
    EXPECT_FALSE(FW_Update_Check(true));
    EXPECT_TRUE(form->isEnabled());
}
