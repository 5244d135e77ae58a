// A decoded status reply reaches the status line's fault messages and the range colours of the
// indicator column through the link's window routines.

#include "core/globals.h"
#include "core/settings.h"
#include "core_ui/user_font.h"
#include "link/config_class.h"
#include "link/frames.h"
#include "link/live_data.h"
#include "link_ui/link_window.h"
#include "link_ui/live_actions.h"
#include "link_ui/live_refresh.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/range_check.h"
#include "mainwindow/status_line.h"
#include "support/fake_subsystems.h"
#include "support/main_window_test.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

class Range_Status_Wiring : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
        Config_Object.LPG_on = true;
        Color_Defaults();
        ERR_Range_Defaults();
        IND_Flags = IND_Flags_Record{};
        Live_Data_Reset();
        Fakes_Reset();
        Open_Main_Window();
        Link_Window_Attach(form.get());
        Status_Line_Create(form.get());
        // As the program wires it: what a reply found is acted on by the window's subscribers.
        Live_Subscribers = Live_Subscriber_List{};
        for (Live_Subscriber action : Live_Action_Order)
            Live_Subscribers.Add(action);
    }
    void TearDown() override
    {
        Master_Mode = false;
        Live_Subscribers = Live_Subscriber_List{};
        Close_Main_Window();
        Live_Data_Reset();
        Fakes_Reset();
        Settings = Settings_Class{};
        Config_Object = Config_Class{};
    }

    // One status reply decoded as it stands in the receive buffer, without a controller.
    void Decode(quint8 fault_1, quint8 fault_2)
    {
        std::memset(Link_Frames.Link_Rx_Frame, 0, Link_Buffer_Size);
        Link_Frames.Link_Rx_Frame[36] = fault_1;
        Link_Frames.Link_Rx_Frame[37] = fault_2;
        Master_Mode = true;
        DATA_Live_Decode();
        Master_Mode = false;
    }
};

TEST_F(Range_Status_Wiring, AFaultBitOfTheReplyRaisesItsMessageAndItsClearingTakesItAway)
{
    const QString message = IND_Fault_Texts_Current(nullptr).TempVap;
    Decode(0x01, 0x00);
    ASSERT_EQ(QvIND()->Count(), 1);
    EXPECT_EQ(QvIND()->Message_List().first().Text, message);
    EXPECT_EQ(form->Label_INF_Error->text(), message);
    Decode(0x01, 0x00);
    EXPECT_EQ(QvIND()->Count(), 1);
    Decode(0x00, 0x00);
    EXPECT_EQ(QvIND()->Count(), 0);

    // With the switch off the decoder leaves the line alone.
    Settings.ERR_Indic_GEN = false;
    Decode(0x01, 0x00);
    EXPECT_EQ(QvIND()->Count(), 0);
}

TEST_F(Range_Status_Wiring, TheRefreshAfterAReplyColoursTheAttachedWindowsIndicators)
{
    Live_Subscribers = Live_Subscriber_List{};
    Live_Subscribers.Add(ERR_Range_Color_Indicators);
    Decode(0x00, 0x00); // every value 0: below each row's first threshold
    for (QLabel *label : {form->Data_GEN_TVap, form->Data_GEN_TGas, form->Data_GEN_PVap, form->Data_GEN_PColl,
                          form->Data_GEN_PDiff, form->Data_GEN_Power}) {
        EXPECT_TRUE(label->autoFillBackground()) << label->objectName().toStdString();
        EXPECT_EQ(label->palette().color(QPalette::Window), TColor_To_QColor(Color_Get(Color_Range_Bad_BG)))
            << label->objectName().toStdString();
    }
    // The temperature sensor reads 80 degrees: normal.
    Live.Live_Temp[1] = 800;
    ERR_Range_Color_Indicators();
    EXPECT_FALSE(form->Data_GEN_TVap->autoFillBackground());
    EXPECT_EQ(form->Data_GEN_TVap->palette().color(QPalette::WindowText), TColor_To_QColor(Color_Get(Color_TempVap)));
}

} // namespace
