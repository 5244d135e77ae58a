/*
 * Owns the one set of calibration doubles and ties it to the interface slots the libraries call
 * through. Registration hands each slot the address of a double, tests then attach behaviours to
 * that same double through Fake_Calibration(), and a reset verifies and clears them without
 * undoing the registration. Registration is therefore needed once per process, a reset after each
 * test that attached something.
 */
#include "support/fake_calibration.h"

// Inside this member function the names mean the doubles, which hide the slots of the same name.
// VerifyAndClear reports an unmet expectation as a failure of the running test and also removes
// ON_CALL behaviours. A double added to the struct needs a line here, or its behaviours leak into
// later tests.
void Fake_Calibration_Class::Reset()
{
    ::testing::Mock::VerifyAndClear(&Calibration_Settings);
    ::testing::Mock::VerifyAndClear(&Calibration_Prompt_Answers);
    ::testing::Mock::VerifyAndClear(&Calibration_UI_Actions);
    ::testing::Mock::VerifyAndClear(&Calibration_Run_State);
    ::testing::Mock::VerifyAndClear(&Calibration_Script_Words);
    ::testing::Mock::VerifyAndClear(&Calibration_Script_Conditions);
    ::testing::Mock::VerifyAndClear(&Calibration_Script_Builders);
    ::testing::Mock::VerifyAndClear(&Calibration_Link_Events);
    ::testing::Mock::VerifyAndClear(&Calibration_Reply_Views);
    ::testing::Mock::VerifyAndClear(&Calibration_Frame_Inputs);
    ::testing::Mock::VerifyAndClear(&Calibration_Language);
    ::testing::Mock::VerifyAndClear(&Calibration_Fonts);
    ::testing::Mock::VerifyAndClear(&Calibration_Layout);
    ::testing::Mock::VerifyAndClear(&Calibration_Hot_Keys);
    ::testing::Mock::VerifyAndClear(&Calibration_Work_Mode);
    ::testing::Mock::VerifyAndClear(&Calibration_Main_Window);
    ::testing::Mock::VerifyAndClear(&Dashboard_Map);
    ::testing::Mock::VerifyAndClear(&Calibration_Live_Views);
    ::testing::Mock::VerifyAndClear(&Calibration_Live_Actions);
    ::testing::Mock::VerifyAndClear(&Calibration_Car_File);
    ::testing::Mock::VerifyAndClear(&Calibration_Config_Fill);
    ::testing::Mock::VerifyAndClear(&Calibration_Program_Choice);
}

Fake_Calibration_Class &Fake_Calibration()
{
    // Built on the first call and kept until the program exits, so the addresses given to the
    // slots stay valid between tests.
    static Fake_Calibration_Class fake;
    return fake;
}

void Fake_Calibration_Register()
{
    Fake_Calibration_Class &fake = Fake_Calibration();
    // Here the bare name is the slot and fake.Calibration_Settings the double. The three doubles
    // of the configuration library are left to Fake_Calibration_Register_Config.
    Calibration_Settings.Register(&fake.Calibration_Settings);
    Calibration_Prompt_Answers.Register(&fake.Calibration_Prompt_Answers);
    Calibration_UI_Actions.Register(&fake.Calibration_UI_Actions);
    Calibration_Run_State.Register(&fake.Calibration_Run_State);
    Calibration_Script_Words.Register(&fake.Calibration_Script_Words);
    Calibration_Script_Conditions.Register(&fake.Calibration_Script_Conditions);
    Calibration_Script_Builders.Register(&fake.Calibration_Script_Builders);
    Calibration_Link_Events.Register(&fake.Calibration_Link_Events);
    Calibration_Reply_Views.Register(&fake.Calibration_Reply_Views);
    Calibration_Frame_Inputs.Register(&fake.Calibration_Frame_Inputs);
    Calibration_Language.Register(&fake.Calibration_Language);
    Calibration_Fonts.Register(&fake.Calibration_Fonts);
    Calibration_Layout.Register(&fake.Calibration_Layout);
    Calibration_Hot_Keys.Register(&fake.Calibration_Hot_Keys);
    Calibration_Work_Mode.Register(&fake.Calibration_Work_Mode);
    Calibration_Main_Window.Register(&fake.Calibration_Main_Window);
    Dashboard_Map.Register(&fake.Dashboard_Map);
    Calibration_Live_Views.Register(&fake.Calibration_Live_Views);
    Calibration_Live_Actions.Register(&fake.Calibration_Live_Actions);
}

void Fake_Calibration_Reset()
{
    Fake_Calibration().Reset();
}
