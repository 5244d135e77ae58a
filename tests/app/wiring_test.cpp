// The start-up wiring leaves no interface of the program without its implementation.

#include "app/startup_wiring.h"
#include "config/calibration_car_file_interface.h"
#include "config/diagnostics_config_interface.h"
#include "core/calibration_interface.h"
#include "core/diagnostics_interface.h"
#include "core_ui/calibration_language_interface.h"
#include "core_ui/diagnostics_language_interface.h"
#include "link/calibration_link_interface.h"
#include "link/diagnostics_link_interface.h"
#include "link_ui/calibration_live_interface.h"
#include "link_ui/diagnostics_live_interface.h"
#include "mainwindow/calibration_window_interface.h"
#include "mainwindow/diagnostics_window_interface.h"
#include "core/message_window_interface.h"
#include "core/ui_action_window_interface.h"
#include "config/config_implementation.h"
#include "core/window_settings_interface.h"
#include "core_ui/message_spinner_interface.h"
#include "core_ui/port_window_frame_interface.h"
#include "core_ui/window_fonts_interface.h"
#include "core_ui/window_texts_interface.h"
#include "link/link_window_interface.h"
#include "link_ui/adj_script_display_interface.h"
#include "link_ui/cfg_page_link_interface.h"
#include "mainwindow/link_forms_interface.h"
#include "mainwindow/program_interface.h"
#include "service/service_implementation.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Checks that running the start-up wiring fills the listed interface slots, and that the check
// itself can fail. The slots are objects shared by the whole process, so both tests work on the
// same state. Each test calls the wiring first and only then reads slots through a small helper,
// which turns slots of different interface types into one plain record. The first test goes
// through a table of such records. The second empties one slot, looks at it through the same
// helper and puts the implementation back.
struct Slot_State
{
    // Held as the bare pointer the slot returned, with no copy of the text; it is used only to
    // name the slot in a failure message.
    const char *name;
    // A snapshot from the moment the record was made: registering or emptying the slot later does
    // not change it.
    bool registered;
};

// A template because each slot has its own interface type; the common result type is what lets
// them all stand in one array.
template <class Interface>
Slot_State State_Of(const Interface_Slot<Interface> &slot)
{
    // Filled by position, so the order here must match the order of the fields in the record.
    return {slot.Name(), slot.Registered()};
}

} // namespace

TEST(Startup_Wiring_Slots, EveryInterfaceSlotIsRegistered)
{
    // Must come before the table below, whose entries read their slots while the array is being
    // built.
    Startup_Wiring();
    // The list is kept by hand: a slot that is not entered here is not checked, so a new interface
    // needs its own entry.
    const Slot_State wired[] = {
        State_Of(Message_Window), State_Of(Port_Window), State_Of(Port_Window_Frame), State_Of(Program),
        State_Of(Link_Indicators), State_Of(Link_Status_Line), State_Of(Frame_Monitor), State_Of(Reply_Window),
        State_Of(Port_Search_Window), State_Of(Reply_Displays), State_Of(Script_Displays), State_Of(Frame_Inputs),
        State_Of(Config_Transfer_Window), State_Of(Config_Page_Readers), State_Of(Firmware_Switch_Window),
        State_Of(Injector_Averaging), State_Of(Serial_Number_Window), State_Of(Fault_Check_Inputs), State_Of(CFG_Page_Link),
        State_Of(ADJ_Script_Display),
        // The main window as the lower libraries see it.
        State_Of(Window_Settings), State_Of(Window_Settings_Apply), State_Of(UI_Action_Window), State_Of(Window_Texts),
        State_Of(Window_Fonts), State_Of(Message_Spinner),
        // The configuration editor as the lower libraries see it.
        State_Of(Config_Answers), State_Of(Config_Texts), State_Of(Config_Hooks), State_Of(Temp_Table_Check),
        State_Of(Identification_Views), State_Of(Lambda_Trace_Views), State_Of(Gas_Button_Column), State_Of(Config_Commands),
        State_Of(Config_Indicators), State_Of(Interactive_View_Config), State_Of(Live_Config_Views),
        // The service functions as the lower libraries see them.
        State_Of(Service_Answers), State_Of(Loader_Captions), State_Of(Loader_Link), State_Of(Viewer_Capture),
        State_Of(Connection_Services), State_Of(Report_Live_Values), State_Of(Service_Commands), State_Of(Service_Timers),
        State_Of(Service_Shutdown), State_Of(Messenger_Views), State_Of(Viewer_Window_Capture), State_Of(Car_File_Service_Book),
        // The calibration and the diagnostics as each lower library asks them.
        State_Of(Calibration_Settings), State_Of(Calibration_Prompt_Answers),
        State_Of(Calibration_UI_Actions), State_Of(Calibration_Run_State),
        State_Of(Calibration_Script_Words), State_Of(Calibration_Script_Conditions),
        State_Of(Calibration_Script_Builders), State_Of(Calibration_Link_Events),
        State_Of(Calibration_Reply_Views), State_Of(Calibration_Frame_Inputs),
        State_Of(Calibration_Language), State_Of(Calibration_Fonts), State_Of(Calibration_Layout),
        State_Of(Calibration_Hot_Keys), State_Of(Calibration_Work_Mode), State_Of(Calibration_Main_Window),
        State_Of(Dashboard_Map), State_Of(Calibration_Live_Views), State_Of(Calibration_Live_Actions),
        State_Of(Calibration_Car_File), State_Of(Calibration_Config_Fill), State_Of(Calibration_Program_Choice),
        State_Of(Diagnostics_Settings),
        State_Of(Diagnostics_UI_Actions), State_Of(Diagnostics_Script_Steps),
        State_Of(Diagnostics_Link_Events), State_Of(Diagnostics_Reply_Views), State_Of(Diagnostics_Language),
        State_Of(Diagnostics_Fonts), State_Of(Diagnostics_Windows), State_Of(Diagnostics_Layout),
        State_Of(Diagnostics_Live), State_Of(Diagnostics_Frame_Monitor), State_Of(Diagnostics_Config_Page),
    };
    // An expectation rather than an assertion, so the loop goes on after a failure and one run
    // names every empty slot in the table.
    for (const Slot_State &slot : wired)
        EXPECT_TRUE(slot.registered) << slot.name;
}

TEST(Startup_Wiring_Slots, ASlotWithoutItsImplementationIsReportedAsMissing)
{
    // The check above can fail: a slot emptied again reports that it is not registered.
    Startup_Wiring();
    // Registering null empties the slot; the pointer handed back is kept so that the same
    // implementation can be restored below.
    Message_Window_Interface *const registered = Message_Window.Register(nullptr);
    // Does not stop the test on failure, so the slot is still refilled by the next line.
    EXPECT_FALSE(State_Of(Message_Window).registered);
    // Without this the slot would stay empty for whatever runs later in the same process.
    Message_Window.Register(registered);
    EXPECT_TRUE(State_Of(Message_Window).registered);
}
