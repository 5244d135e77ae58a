#pragma once

// Test doubles of the main window as the core and the user-interface core see it. Every routine
// does nothing and answers the neutral value unless a test gives it a body through its On_ member:
//
//     Window_Fakes().Main_Window.On_Color_Apply_Main = [&] { ++applied; };
//
// Each test binary that reaches the main window registers the fakes once (Window_Fakes_Register)
// and a fixture starts from fresh ones (Window_Fakes_Reset). A fake main window with `Through` set
// passes every routine without a body on to that implementation.

#include "core/main_window_interface.h"
#include "core/message_window_interface.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <functional>

class Fake_Main_Window : public Main_Window_Interface
{
public:
    std::function<int()> On_Main_Window_State;
    std::function<void(int)> On_Main_Window_State_Set;
    std::function<void(bool)> On_Skin_Manager_Active;
    std::function<void(const QString &)> On_Skin_Manager_Skin;
    std::function<void()> On_Options_Skin_Enable;
    std::function<void()> On_ICO_Minimise_All;
    std::function<void()> On_ICO_Restore_All;
    std::function<void()> On_ICO_Places_Save;
    std::function<void()> On_Color_Defaults;
    std::function<void()> On_Color_Load;
    std::function<void()> On_Color_Save;
    std::function<void()> On_Color_Apply_Main;
    std::function<void()> On_Status_Colors_Apply;
    std::function<void()> On_Sound_Defaults;
    std::function<void()> On_Sound_Load;
    std::function<void()> On_Sound_Save;
    std::function<void(int)> On_Sound_Event;
    std::function<void()> On_ERR_Range_Defaults;
    std::function<void()> On_ERR_Range_Load;
    std::function<void()> On_ERR_Range_Save;
    std::function<void()> On_ERR_Range_Create_Rows;
    std::function<void()> On_ERR_Range_Draw_Legend;
    std::function<void()> On_Status_Line_Create;
    std::function<void()> On_Status_Line_Flags_Set;
    std::function<void()> On_GEN_Update_Level_Mode;
    std::function<void()> On_GEN_Update_Caption;
    std::function<void(const QString &, int)> On_IND_Add_Message;
    std::function<void()> On_F1_Page_Init;
    std::function<void()> On_Main_Window_Apply;
    std::function<void()> On_Menus_Setup;
    std::function<void()> On_Menu_Language_Build;
    std::function<void()> On_Menu_Translate;
    std::function<void(bool)> On_Port_Search_Auto_Set;
    std::function<void()> On_Settings_EB_Armed;
    std::function<void()> On_LNG_Apply_All;
    std::function<void()> On_LNG_Apply_Menus;
    std::function<void()> On_LNG_Apply_Pages;
    std::function<void()> On_Main_Fonts_Refresh;
    std::function<void(int)> On_OBD_Labels_Font;
    std::function<QImage(int &, int, int, const QColor &, const QColor &)> On_MSG_Spinner_Draw;
    std::function<QWidget *()> On_Main_Window_Widget;
    std::function<void()> On_Info_Line_Update;
    std::function<int()> On_Work_Mode;
    std::function<Injector_Gauge_Set(int)> On_Injector_Gauges;
    std::function<void(QWidget *, TColor, TColor)> On_Gauge_Colours;
    std::function<TColor(int)> On_Color_Get;
    std::function<void()> On_ERR_Range_Captions;
    std::function<void()> On_ERR_Range_Show;
    std::function<bool(int, ERR_Range_Row_Controls &)> On_ERR_Range_Row;
    std::function<void()> On_Tools_Show;
    std::function<void(bool)> On_Tools_Interactive_Show;
    std::function<void()> On_RxTx_Fault_Show_Empty;
    std::function<QRect()> On_Work_Area;
    // Routines without a body go here when set (a real implementation that a test only watches).
    Main_Window_Interface *Through = nullptr;

    int Main_Window_State() override { return On_Main_Window_State ? On_Main_Window_State() : Through ? Through->Main_Window_State() : 0; }
    void Main_Window_State_Set(int state) override { if (On_Main_Window_State_Set) On_Main_Window_State_Set(state); else if (Through) Through->Main_Window_State_Set(state); }
    void Skin_Manager_Active(bool on) override { if (On_Skin_Manager_Active) On_Skin_Manager_Active(on); else if (Through) Through->Skin_Manager_Active(on); }
    void Skin_Manager_Skin(const QString &skin) override { if (On_Skin_Manager_Skin) On_Skin_Manager_Skin(skin); else if (Through) Through->Skin_Manager_Skin(skin); }
    void Options_Skin_Enable() override { if (On_Options_Skin_Enable) On_Options_Skin_Enable(); else if (Through) Through->Options_Skin_Enable(); }
    void ICO_Minimise_All() override { if (On_ICO_Minimise_All) On_ICO_Minimise_All(); else if (Through) Through->ICO_Minimise_All(); }
    void ICO_Restore_All() override { if (On_ICO_Restore_All) On_ICO_Restore_All(); else if (Through) Through->ICO_Restore_All(); }
    void ICO_Places_Save() override { if (On_ICO_Places_Save) On_ICO_Places_Save(); else if (Through) Through->ICO_Places_Save(); }
    void Color_Defaults() override { if (On_Color_Defaults) On_Color_Defaults(); else if (Through) Through->Color_Defaults(); }
    void Color_Load() override { if (On_Color_Load) On_Color_Load(); else if (Through) Through->Color_Load(); }
    void Color_Save() override { if (On_Color_Save) On_Color_Save(); else if (Through) Through->Color_Save(); }
    void Color_Apply_Main() override { if (On_Color_Apply_Main) On_Color_Apply_Main(); else if (Through) Through->Color_Apply_Main(); }
    void Status_Colors_Apply() override { if (On_Status_Colors_Apply) On_Status_Colors_Apply(); else if (Through) Through->Status_Colors_Apply(); }
    void Sound_Defaults() override { if (On_Sound_Defaults) On_Sound_Defaults(); else if (Through) Through->Sound_Defaults(); }
    void Sound_Load() override { if (On_Sound_Load) On_Sound_Load(); else if (Through) Through->Sound_Load(); }
    void Sound_Save() override { if (On_Sound_Save) On_Sound_Save(); else if (Through) Through->Sound_Save(); }
    void Sound_Event(int event) override { if (On_Sound_Event) On_Sound_Event(event); else if (Through) Through->Sound_Event(event); }
    void ERR_Range_Defaults() override { if (On_ERR_Range_Defaults) On_ERR_Range_Defaults(); else if (Through) Through->ERR_Range_Defaults(); }
    void ERR_Range_Load() override { if (On_ERR_Range_Load) On_ERR_Range_Load(); else if (Through) Through->ERR_Range_Load(); }
    void ERR_Range_Save() override { if (On_ERR_Range_Save) On_ERR_Range_Save(); else if (Through) Through->ERR_Range_Save(); }
    void ERR_Range_Create_Rows() override { if (On_ERR_Range_Create_Rows) On_ERR_Range_Create_Rows(); else if (Through) Through->ERR_Range_Create_Rows(); }
    void ERR_Range_Draw_Legend() override { if (On_ERR_Range_Draw_Legend) On_ERR_Range_Draw_Legend(); else if (Through) Through->ERR_Range_Draw_Legend(); }
    void Status_Line_Create() override { if (On_Status_Line_Create) On_Status_Line_Create(); else if (Through) Through->Status_Line_Create(); }
    void Status_Line_Flags_Set() override { if (On_Status_Line_Flags_Set) On_Status_Line_Flags_Set(); else if (Through) Through->Status_Line_Flags_Set(); }
    void GEN_Update_Level_Mode() override { if (On_GEN_Update_Level_Mode) On_GEN_Update_Level_Mode(); else if (Through) Through->GEN_Update_Level_Mode(); }
    void GEN_Update_Caption() override { if (On_GEN_Update_Caption) On_GEN_Update_Caption(); else if (Through) Through->GEN_Update_Caption(); }
    void IND_Add_Message(const QString &text, Color_Item_Id colour_item) override { if (On_IND_Add_Message) On_IND_Add_Message(text, colour_item); else if (Through) Through->IND_Add_Message(text, colour_item); }
    void F1_Page_Init() override { if (On_F1_Page_Init) On_F1_Page_Init(); else if (Through) Through->F1_Page_Init(); }
    void Main_Window_Apply() override { if (On_Main_Window_Apply) On_Main_Window_Apply(); else if (Through) Through->Main_Window_Apply(); }
    void Menus_Setup() override { if (On_Menus_Setup) On_Menus_Setup(); else if (Through) Through->Menus_Setup(); }
    void Menu_Language_Build() override { if (On_Menu_Language_Build) On_Menu_Language_Build(); else if (Through) Through->Menu_Language_Build(); }
    void Menu_Translate() override { if (On_Menu_Translate) On_Menu_Translate(); else if (Through) Through->Menu_Translate(); }
    void Port_Search_Auto_Set(bool on) override { if (On_Port_Search_Auto_Set) On_Port_Search_Auto_Set(on); else if (Through) Through->Port_Search_Auto_Set(on); }
    void Settings_EB_Armed() override { if (On_Settings_EB_Armed) On_Settings_EB_Armed(); else if (Through) Through->Settings_EB_Armed(); }
    void LNG_Apply_All() override { if (On_LNG_Apply_All) On_LNG_Apply_All(); else if (Through) Through->LNG_Apply_All(); }
    void LNG_Apply_Menus() override { if (On_LNG_Apply_Menus) On_LNG_Apply_Menus(); else if (Through) Through->LNG_Apply_Menus(); }
    void LNG_Apply_Pages() override { if (On_LNG_Apply_Pages) On_LNG_Apply_Pages(); else if (Through) Through->LNG_Apply_Pages(); }
    void Main_Fonts_Refresh() override { if (On_Main_Fonts_Refresh) On_Main_Fonts_Refresh(); else if (Through) Through->Main_Fonts_Refresh(); }
    void OBD_Labels_Font(int n) override { if (On_OBD_Labels_Font) On_OBD_Labels_Font(n); else if (Through) Through->OBD_Labels_Font(n); }
    QImage MSG_Spinner_Draw(int &index, int width, int height, const QColor &highlight, const QColor &base) override
    {
        return On_MSG_Spinner_Draw ? On_MSG_Spinner_Draw(index, width, height, highlight, base) : Through ? Through->MSG_Spinner_Draw(index, width, height, highlight, base) : QImage();
    }
    QWidget *Main_Window_Widget() override { return On_Main_Window_Widget ? On_Main_Window_Widget() : Through ? Through->Main_Window_Widget() : nullptr; }
    void Info_Line_Update() override { if (On_Info_Line_Update) On_Info_Line_Update(); else if (Through) Through->Info_Line_Update(); }
    int Work_Mode() override { return On_Work_Mode ? On_Work_Mode() : Through ? Through->Work_Mode() : 0; }
    Injector_Gauge_Set Injector_Gauges(int set) override { return On_Injector_Gauges ? On_Injector_Gauges(set) : Through ? Through->Injector_Gauges(set) : Injector_Gauge_Set(); }
    void Gauge_Colours(QWidget *gauge, TColor fore, TColor back) override { if (On_Gauge_Colours) On_Gauge_Colours(gauge, fore, back); else if (Through) Through->Gauge_Colours(gauge, fore, back); }
    TColor Color_Get(Color_Item_Id item) override { return On_Color_Get ? On_Color_Get(item) : Through ? Through->Color_Get(item) : TColor(0); }
    void ERR_Range_Captions() override { if (On_ERR_Range_Captions) On_ERR_Range_Captions(); else if (Through) Through->ERR_Range_Captions(); }
    void ERR_Range_Show() override { if (On_ERR_Range_Show) On_ERR_Range_Show(); else if (Through) Through->ERR_Range_Show(); }
    bool ERR_Range_Row(int row, ERR_Range_Row_Controls &controls) override { return On_ERR_Range_Row ? On_ERR_Range_Row(row, controls) : Through ? Through->ERR_Range_Row(row, controls) : false; }
    void Tools_Show() override { if (On_Tools_Show) On_Tools_Show(); else if (Through) Through->Tools_Show(); }
    void Tools_Interactive_Show(bool f1_design) override { if (On_Tools_Interactive_Show) On_Tools_Interactive_Show(f1_design); else if (Through) Through->Tools_Interactive_Show(f1_design); }
    void RxTx_Fault_Show_Empty() override { if (On_RxTx_Fault_Show_Empty) On_RxTx_Fault_Show_Empty(); else if (Through) Through->RxTx_Fault_Show_Empty(); }
    QRect Work_Area() override { return On_Work_Area ? On_Work_Area() : Through ? Through->Work_Area() : QRect(); }
};

class Fake_Message_Window : public Message_Window_Interface
{
public:
    std::function<void()> On_Window_Show;
    std::function<void()> On_Window_Hide;
    std::function<void(const QString &)> On_Window_Countdown;
    std::function<void()> On_Window_Button_Pressed;

    void Window_Show() override { if (On_Window_Show) On_Window_Show(); }
    void Window_Hide() override { if (On_Window_Hide) On_Window_Hide(); }
    void Window_Countdown(const QString &text) override { if (On_Window_Countdown) On_Window_Countdown(text); }
    void Window_Button_Pressed() override { if (On_Window_Button_Pressed) On_Window_Button_Pressed(); }
};

class Fake_Port_Window : public Port_Window_Interface
{
public:
    std::function<void()> On_Port_Search_Timer_Start;
    std::function<QRect()> On_Port_Window_Geometry;

    void Port_Search_Timer_Start() override { if (On_Port_Search_Timer_Start) On_Port_Search_Timer_Start(); }
    QRect Port_Window_Geometry() override { return On_Port_Window_Geometry ? On_Port_Window_Geometry() : QRect(); }
};

struct Fake_Windows
{
    Fake_Main_Window Main_Window;
    Fake_Message_Window Message_Window;
    Fake_Port_Window Port_Window;
};

Fake_Windows &Window_Fakes();
// Registers the fakes in the interface slots.
void Window_Fakes_Register();
// Replaces every fake by a fresh one.
void Window_Fakes_Reset();
