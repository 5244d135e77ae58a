/*
 * Lets code that talks to the windows through interface slots run in a test without any window.
 * Each interface has a gmock class, and one Fake_Windows object holds an instance of each.
 * Registering puts the addresses of those instances in the slots, so a call made through a slot
 * lands on the same mock that a test reaches through Window_Fakes(). A reset swaps the whole
 * object, so behaviour and expectations have to be set after it, on the new mocks.
 */
#pragma once

// Test doubles of the main window, the message window and the port search window as the core and
// the user-interface core see them: gmock mocks of their interfaces. Every routine does nothing and
// answers the neutral value unless a test says otherwise:
//
//     ON_CALL(Window_Fakes().UI_Action_Window, Color_Apply_Main).WillByDefault([&] { ++applied; });
//     EXPECT_CALL(Window_Fakes().Window_Texts, Menu_Translate);
//
// Each test binary registers the fakes once (Window_Fakes_Register); a fixture starts from fresh
// ones (Window_Fakes_Reset), which are registered in their slots in turn.

#include "core/message_window_interface.h"
#include "core/ui_action_window_interface.h"
#include "core/window_settings_interface.h"
#include "core_ui/message_spinner_interface.h"
#include "core_ui/port_window_frame_interface.h"
#include "core_ui/window_fonts_interface.h"
#include "core_ui/window_texts_interface.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <gmock/gmock.h>

// The load and default routines change no setting here, so code under test goes on with whatever
// values the test put in the globals beforehand.
class Mock_Window_Settings : public Window_Settings_Interface
{
public:
    MOCK_METHOD(void, Color_Defaults, (), (override));
    MOCK_METHOD(void, Color_Load, (), (override));
    MOCK_METHOD(void, Color_Save, (), (override));
    MOCK_METHOD(void, Sound_Defaults, (), (override));
    MOCK_METHOD(void, Sound_Load, (), (override));
    MOCK_METHOD(void, Sound_Save, (), (override));
    MOCK_METHOD(void, ERR_Range_Defaults, (), (override));
    MOCK_METHOD(void, ERR_Range_Load, (), (override));
    MOCK_METHOD(void, ERR_Range_Save, (), (override));
    MOCK_METHOD(void, ICO_Places_Save, (), (override));
    MOCK_METHOD(void, F1_Page_Init, (), (override));
    MOCK_METHOD(void, Status_Colors_Apply, (), (override));
};

class Mock_Window_Settings_Apply : public Window_Settings_Apply_Interface
{
public:
    MOCK_METHOD(void, Main_Window_Apply, (), (override));
    MOCK_METHOD(void, Menus_Setup, (), (override));
    MOCK_METHOD(void, Menu_Language_Build, (), (override));
    MOCK_METHOD(void, Port_Search_Auto_Set, (bool on), (override));
    MOCK_METHOD(void, Settings_EB_Armed, (), (override));
    MOCK_METHOD(void, LNG_Apply_All, (), (override));
    MOCK_METHOD(void, LNG_Apply_Menus, (), (override));
    // UI_Action_Window has a routine of the same name. The two mocks count separately, so an
    // expectation here does not see a call made through the other interface.
    MOCK_METHOD(void, Main_Fonts_Refresh, (), (override));
};

class Mock_UI_Action_Window : public UI_Action_Window_Interface
{
public:
    MOCK_METHOD(int, Main_Window_State, (), (override));
    // Nothing is stored: after Main_Window_State_Set(2), Main_Window_State() still answers 0
    // unless the test links the two with actions of its own.
    MOCK_METHOD(void, Main_Window_State_Set, (int state), (override));
    MOCK_METHOD(void, Skin_Manager_Active, (bool on), (override));
    MOCK_METHOD(void, Skin_Manager_Skin, (const QString &skin), (override));
    MOCK_METHOD(void, Options_Skin_Enable, (), (override));
    MOCK_METHOD(void, ICO_Minimise_All, (), (override));
    MOCK_METHOD(void, ICO_Restore_All, (), (override));
    MOCK_METHOD(void, Color_Apply_Main, (), (override));
    MOCK_METHOD(void, Main_Fonts_Refresh, (), (override));
    MOCK_METHOD(void, OBD_Labels_Font, (int n), (override));
    MOCK_METHOD(void, LNG_Apply_Pages, (), (override));
    MOCK_METHOD(void, IND_Add_Message, (const QString &text, Color_Item_Id colour_item), (override));
    MOCK_METHOD(void, Sound_Event, (int event), (override));
};

class Mock_Window_Texts : public Window_Texts_Interface
{
public:
    // Null by default, and independent of the routine of the same name in Mock_Window_Fonts: a
    // test that supplies a widget must do so on each mock its code asks.
    MOCK_METHOD(QWidget *, Main_Window_Widget, (), (override));
    MOCK_METHOD(void, Menu_Translate, (), (override));
    MOCK_METHOD(void, GEN_Update_Caption, (), (override));
    MOCK_METHOD(void, GEN_Update_Level_Mode, (), (override));
    MOCK_METHOD(void, ERR_Range_Captions, (), (override));
    MOCK_METHOD(void, Info_Line_Update, (), (override));
    MOCK_METHOD(int, Work_Mode, (), (override));
};

class Mock_Window_Fonts : public Window_Fonts_Interface
{
public:
    MOCK_METHOD(QWidget *, Main_Window_Widget, (), (override));
    MOCK_METHOD(Injector_Gauge_Set, Injector_Gauges, (int set), (override));
    MOCK_METHOD(void, Gauge_Colours, (QWidget * gauge, TColor fore, TColor back), (override));
    MOCK_METHOD(TColor, Color_Get, (Color_Item_Id item), (override));
};

class Mock_Message_Spinner : public Message_Spinner_Interface
{
public:
    // By default the image is a null QImage and index, though passed by reference, is left as it
    // was. A test that needs the spinner to advance must change it in its own action.
    MOCK_METHOD(QImage, Spinner_Draw, (int &index, int width, int height, const QColor &highlight, const QColor &base),
                (override));
};

class Mock_Message_Window : public Message_Window_Interface
{
public:
    MOCK_METHOD(void, Window_Show, (), (override));
    MOCK_METHOD(void, Window_Hide, (), (override));
    MOCK_METHOD(void, Window_Countdown, (const QString &countdown_text), (override));
    MOCK_METHOD(void, Window_Button_Pressed, (), (override));
};

class Mock_Port_Window : public Port_Window_Interface
{
public:
    MOCK_METHOD(void, Port_Search_Timer_Start, (), (override));
};

class Mock_Port_Window_Frame : public Port_Window_Frame_Interface
{
public:
    MOCK_METHOD(QRect, Port_Window_Geometry, (), (override));
};

// The slots keep plain pointers to these members, so the object must stay alive and in place while
// registered. NiceMock keeps gmock quiet about calls for which no expectation is set.
struct Fake_Windows
{
    testing::NiceMock<Mock_Window_Settings> Window_Settings;
    testing::NiceMock<Mock_Window_Settings_Apply> Window_Settings_Apply;
    testing::NiceMock<Mock_UI_Action_Window> UI_Action_Window;
    testing::NiceMock<Mock_Window_Texts> Window_Texts;
    testing::NiceMock<Mock_Window_Fonts> Window_Fonts;
    testing::NiceMock<Mock_Message_Spinner> Message_Spinner;
    // From here on a reset treats the slots differently: the fresh mock goes in only where the old
    // one was still registered, so a real implementation a binary put there stays, and an empty
    // slot stays empty. The slots of the mocks above are overwritten at each reset.
    testing::NiceMock<Mock_Message_Window> Message_Window;
    testing::NiceMock<Mock_Port_Window> Port_Window;
    testing::NiceMock<Mock_Port_Window_Frame> Port_Window_Frame;
};

// The reference holds only until the next Window_Fakes_Reset, which destroys the object behind it;
// gmock checks the old mocks' expectations at that moment. Ask again after a reset rather than
// keeping it.
Fake_Windows &Window_Fakes();
// Registers the fakes in the interface slots.
void Window_Fakes_Register();
// Replaces every fake by a fresh one, registered in its slot.
void Window_Fakes_Reset();
