/*
 * Builds the one shared set of diagnostics doubles, points the interface slots at them and clears
 * them between tests. Registration hands out addresses inside that shared object, so the code
 * under test and a test that calls Fake_Diagnostics() reach the same double.
 */
#include "support/fake_diagnostics.h"

// A failed expectation is reported as a non-fatal test failure, so the remaining doubles are still
// cleared.
void Fake_Diagnostics_Class::Reset()
{
    ::testing::Mock::VerifyAndClear(&Diagnostics_Settings);
    ::testing::Mock::VerifyAndClear(&Diagnostics_UI_Actions);
    ::testing::Mock::VerifyAndClear(&Diagnostics_Script_Steps);
    ::testing::Mock::VerifyAndClear(&Diagnostics_Link_Events);
    ::testing::Mock::VerifyAndClear(&Diagnostics_Reply_Views);
    ::testing::Mock::VerifyAndClear(&Diagnostics_Language);
    ::testing::Mock::VerifyAndClear(&Diagnostics_Fonts);
    ::testing::Mock::VerifyAndClear(&Diagnostics_Windows);
    ::testing::Mock::VerifyAndClear(&Diagnostics_Layout);
    ::testing::Mock::VerifyAndClear(&Diagnostics_Live);
    ::testing::Mock::VerifyAndClear(&Diagnostics_Frame_Monitor);
    ::testing::Mock::VerifyAndClear(&Diagnostics_Config_Page);
}

Fake_Diagnostics_Class &Fake_Diagnostics()
{
    // Built on the first call and kept until the program exits, so registered pointers outlive
    // each test.
    static Fake_Diagnostics_Class fake;
    return fake;
}

void Fake_Diagnostics_Register()
{
    // The unqualified names below are the slots; the same names behind fake are the doubles.
    Fake_Diagnostics_Class &fake = Fake_Diagnostics();
    Diagnostics_Settings.Register(&fake.Diagnostics_Settings);
    Diagnostics_UI_Actions.Register(&fake.Diagnostics_UI_Actions);
    Diagnostics_Script_Steps.Register(&fake.Diagnostics_Script_Steps);
    Diagnostics_Link_Events.Register(&fake.Diagnostics_Link_Events);
    Diagnostics_Reply_Views.Register(&fake.Diagnostics_Reply_Views);
    Diagnostics_Language.Register(&fake.Diagnostics_Language);
    Diagnostics_Fonts.Register(&fake.Diagnostics_Fonts);
    Diagnostics_Windows.Register(&fake.Diagnostics_Windows);
    Diagnostics_Layout.Register(&fake.Diagnostics_Layout);
    Diagnostics_Live.Register(&fake.Diagnostics_Live);
    Diagnostics_Frame_Monitor.Register(&fake.Diagnostics_Frame_Monitor);
}

void Fake_Diagnostics_Reset()
{
    Fake_Diagnostics().Reset();
}
