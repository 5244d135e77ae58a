#pragma once

// The main window's routines as the layers below it call them: one class for all the small
// interfaces they declare. Each routine is defined in the unit that owns it (colour scheme, sounds,
// range check, indicator windows, the interactive view, the window's life cycle, the menus, the
// work mode, the spinner's drawing, ...); what belongs to no single unit (a routine of a window or
// timer guarded by its being there, a call passed to the libraries below) is defined in
// main_window_implementation.cpp, which also registers the class.

#include "core/ui_action_window_interface.h"
#include "core/window_settings_interface.h"
#include "core_ui/message_spinner_interface.h"
#include "core_ui/window_fonts_interface.h"
#include "core_ui/window_texts_interface.h"

class Main_Window_Implementation final : public Window_Settings_Interface,
                                         public Window_Settings_Apply_Interface,
                                         public UI_Action_Window_Interface,
                                         public Window_Texts_Interface,
                                         public Window_Fonts_Interface,
                                         public Message_Spinner_Interface
{
public:
    static Main_Window_Implementation &Instance();

    // ---- Settings sections --------------------------------------------------------------------------
    void Color_Defaults() override;
    void Color_Load() override;
    void Color_Save() override;
    void Sound_Defaults() override;
    void Sound_Load() override;
    void Sound_Save() override;
    void ERR_Range_Defaults() override;
    void ERR_Range_Load() override;
    void ERR_Range_Save() override;
    void ICO_Places_Save() override;
    void F1_Page_Init() override;

    // ---- Settings applied ---------------------------------------------------------------------------
    void Main_Window_Apply() override;
    void Menus_Setup() override;
    void Menu_Language_Build() override;
    // The port search answers once the link has started it.
    void Port_Search_Auto_Set(bool on) override;
    void Settings_EB_Armed() override;
    void LNG_Apply_All() override;
    void LNG_Apply_Menus() override;
    void Main_Fonts_Refresh() override;

    // ---- The action queue ---------------------------------------------------------------------------
    int Main_Window_State() override;
    void Main_Window_State_Set(int state) override;
    void Skin_Manager_Active(bool on) override;
    void Skin_Manager_Skin(const QString &skin) override;
    void Options_Skin_Enable() override;
    void ICO_Minimise_All() override;
    void ICO_Restore_All() override;
    void Color_Apply_Main() override;
    void OBD_Labels_Font(int n) override;
    void LNG_Apply_Pages() override;
    void IND_Add_Message(const QString &text, Color_Item_Id colour_item) override;
    void Sound_Event(int event) override;

    // ---- The language pass and the user font --------------------------------------------------------
    QWidget *Main_Window_Widget() override;
    void Menu_Translate() override;
    void GEN_Update_Caption() override;
    void GEN_Update_Level_Mode() override;
    void ERR_Range_Captions() override;
    void Info_Line_Update() override;
    int Work_Mode() override;
    Injector_Gauge_Set Injector_Gauges(int set) override;
    void Gauge_Colours(QWidget *g, TColor fore, TColor back) override;
    TColor Color_Get(Color_Item_Id item) override;

    // ---- The message window's spinner ---------------------------------------------------------------
    QImage Spinner_Draw(int &index, int width, int height, const QColor &highlight, const QColor &base) override;

    // ---- Colours ------------------------------------------------------------------------------------
    // The colours that mark changed, default-less and selected values, in the colour mode just read.
    void Status_Colors_Apply() override;
};
