/*
 * Keeps one shared set of window doubles whose starting behaviour is more than gmock's empty
 * answers. The constructor installs the fallbacks through Defaults, and Reset installs them again
 * after clearing, so each test starts from the same state. Registration only connects slots to the
 * doubles and leaves their behaviour alone.
 */
#include "support/fake_link_window.h"

#include "link/port_search.h"

using ::testing::Return;

void Fake_Link_Window_Class::Defaults()
{
    // Showing or closing the port window runs the port form's handler directly. An EXPECT_CALL
    // without an action of its own still runs it.
    ON_CALL(Port_Search_Window, Port_Window_Show).WillByDefault(Port_Form_On_Show);
    ON_CALL(Port_Search_Window, Port_Window_Close).WillByDefault(Port_Form_On_Close);
    // Without this line gmock would answer false.
    ON_CALL(Config_Transfer_Window, Main_Window_Enabled).WillByDefault(Return(true));
    // Gmock's own answer would be 0, so -1 has to be set explicitly.
    ON_CALL(Config_Page_Readers, RPM_Source_Kind).WillByDefault(Return(-1));
}

void Fake_Link_Window_Class::Reset()
{
    ::testing::Mock::VerifyAndClear(&Link_Indicators);
    ::testing::Mock::VerifyAndClear(&Link_Status_Line);
    ::testing::Mock::VerifyAndClear(&Frame_Monitor);
    ::testing::Mock::VerifyAndClear(&Reply_Window);
    ::testing::Mock::VerifyAndClear(&Port_Search_Window);
    ::testing::Mock::VerifyAndClear(&Reply_Displays);
    ::testing::Mock::VerifyAndClear(&Script_Displays);
    ::testing::Mock::VerifyAndClear(&Frame_Inputs);
    ::testing::Mock::VerifyAndClear(&Config_Transfer_Window);
    ::testing::Mock::VerifyAndClear(&Config_Page_Readers);
    ::testing::Mock::VerifyAndClear(&Firmware_Switch_Window);
    ::testing::Mock::VerifyAndClear(&Injector_Averaging);
    ::testing::Mock::VerifyAndClear(&Serial_Number_Window);
    ::testing::Mock::VerifyAndClear(&Fault_Check_Inputs);
    // Must come last, because VerifyAndClear also removes the ON_CALL fallbacks.
    Defaults();
}

Fake_Link_Window_Class &Fake_Link_Window()
{
    static Fake_Link_Window_Class fake;
    return fake;
}

void Fake_Link_Window_Register()
{
    // Injector_Averaging, Serial_Number_Window and Fault_Check_Inputs are left to
    // Fake_Link_Forms_Register.
    Fake_Link_Window_Class &fake = Fake_Link_Window();
    Link_Indicators.Register(&fake.Link_Indicators);
    Link_Status_Line.Register(&fake.Link_Status_Line);
    Frame_Monitor.Register(&fake.Frame_Monitor);
    Reply_Window.Register(&fake.Reply_Window);
    Port_Search_Window.Register(&fake.Port_Search_Window);
    Reply_Displays.Register(&fake.Reply_Displays);
    Script_Displays.Register(&fake.Script_Displays);
    Frame_Inputs.Register(&fake.Frame_Inputs);
    Config_Transfer_Window.Register(&fake.Config_Transfer_Window);
    Config_Page_Readers.Register(&fake.Config_Page_Readers);
    Firmware_Switch_Window.Register(&fake.Firmware_Switch_Window);
}

void Fake_Link_Window_Reset()
{
    Fake_Link_Window().Reset();
}
