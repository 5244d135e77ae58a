/*
 * Keeps the single set of configuration editor doubles, puts their addresses in the slots and
 * clears them between tests. The three functions work on the same static object, so a test, the
 * slots and the reset see the same doubles. A reset leaves the slots registered.
 */
#include "support/fake_config_editor.h"

Fake_Config_Editor &Config_Fakes()
{
    static Fake_Config_Editor fakes;
    return fakes;
}

void Config_Fakes_Register()
{
    Fake_Config_Editor &f = Config_Fakes();
    // The bare name is the slot, the one after f the double. A new double needs a line here and
    // one in Config_Fakes_Reset.
    Config_Answers.Register(&f.Config_Answers);
    Config_Texts.Register(&f.Config_Texts);
    Config_Hooks.Register(&f.Config_Hooks);
    Temp_Table_Check.Register(&f.Temp_Table_Check);
    Identification_Views.Register(&f.Identification_Views);
    Lambda_Trace_Views.Register(&f.Lambda_Trace_Views);
    Gas_Button_Column.Register(&f.Gas_Button_Column);
    Config_Commands.Register(&f.Config_Commands);
    Config_Indicators.Register(&f.Config_Indicators);
    Interactive_View_Config.Register(&f.Interactive_View_Config);
    Live_Config_Views.Register(&f.Live_Config_Views);
}

void Config_Fakes_Reset()
{
    Fake_Config_Editor &f = Config_Fakes();
    testing::Mock::VerifyAndClear(&f.Config_Answers);
    testing::Mock::VerifyAndClear(&f.Config_Texts);
    testing::Mock::VerifyAndClear(&f.Config_Hooks);
    testing::Mock::VerifyAndClear(&f.Temp_Table_Check);
    testing::Mock::VerifyAndClear(&f.Identification_Views);
    testing::Mock::VerifyAndClear(&f.Lambda_Trace_Views);
    testing::Mock::VerifyAndClear(&f.Gas_Button_Column);
    testing::Mock::VerifyAndClear(&f.Config_Commands);
    testing::Mock::VerifyAndClear(&f.Config_Indicators);
    testing::Mock::VerifyAndClear(&f.Interactive_View_Config);
    testing::Mock::VerifyAndClear(&f.Live_Config_Views);
}
