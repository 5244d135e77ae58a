#include "mainwindow/main_window_implementation.h"
#include "mainwindow/f1_view.h"

#include "core/ui_action.h"
#include "core_ui/lng_apply.h"
#include "core_ui/user_font.h"
#include "link/link_window_interface.h"
#include "link/live_data.h"
#include "link/port_search.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "mainwindow/canvas_draw.h"
#include "mainwindow/color_apply.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_color.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_logo.h"
#include "mainwindow/form_options.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/form_orvix_lifecycle.h"
#include "mainwindow/form_psw.h"
#include "mainwindow/form_tools.h"
#include "mainwindow/range_check.h"
#include "mainwindow/range_check_page.h"
#include "mainwindow/skin_manager.h"
#include "mainwindow/sound_alerts.h"
#include "mainwindow/status_line.h"
#include "mainwindow/work_mode.h"

#include <QLabel>
#include <QTimer>

namespace {

// The main window's routines as the layers below it call them, one class for all the small
// interfaces they declare.
class Main_Window_Implementation final : public Window_Settings_Interface,
                                         public Window_Settings_Apply_Interface,
                                         public UI_Action_Window_Interface,
                                         public Window_Texts_Interface,
                                         public Window_Fonts_Interface,
                                         public Message_Spinner_Interface
{
public:
    // ---- Settings sections --------------------------------------------------------------------------
    void Color_Defaults() override { ::Color_Defaults(); }
    void Color_Load() override { ::Color_Load(); }
    void Color_Save() override { ::Color_Save(); }
    void Sound_Defaults() override { ::Sound_Defaults(); }
    void Sound_Load() override { ::Sound_Load(); }
    void Sound_Save() override { ::Sound_Save(); }
    void ERR_Range_Defaults() override { ::ERR_Range_Defaults(); }
    void ERR_Range_Load() override { ::ERR_Range_Load(); }
    void ERR_Range_Save() override { ::ERR_Range_Save(); }
    void ICO_Places_Save() override { ::ICO_Places_Save(); }
    void F1_Page_Init() override { ::F1_Page_Init(); }

    // ---- Settings applied ---------------------------------------------------------------------------
    void Main_Window_Apply() override { ::Main_Window_Apply(); }
    void Menus_Setup() override { ::Menus_Setup(); }
    void Menu_Language_Build() override { ::Menu_Language_Build(); }
    // The port search answers once the link has started it.
    void Port_Search_Auto_Set(bool on) override
    {
        if (Timer_Get_List)
            Port_Auto_Search_Set(on);
    }
    void Settings_EB_Armed() override
    {
        if (Form_Orvix && Form_Orvix->Timer_EB)
            Form_Orvix->Timer_EB->start(10000);
    }
    void LNG_Apply_All() override { ::LNG_Apply_All(); }
    void LNG_Apply_Menus() override { ::LNG_Apply_Menus(); }
    void Main_Fonts_Refresh() override { ::Main_Fonts_Refresh(); }

    // ---- The action queue ---------------------------------------------------------------------------
    int Main_Window_State() override { return ::Main_Window_State(); }
    void Main_Window_State_Set(int state) override { ::Main_Window_State_Set(state); }
    void Skin_Manager_Active(bool on) override { ::Skin_Manager_Active(on); }
    void Skin_Manager_Skin(const QString &skin) override { ::Skin_Manager_Skin(skin); }
    void Options_Skin_Enable() override
    {
        if (Form_SET)
            Form_SET->Options_Skin_Enable();
    }
    void ICO_Minimise_All() override { ::ICO_Minimise_All(); }
    void ICO_Restore_All() override { ::ICO_Restore_All(); }
    void Color_Apply_Main() override { ::Color_Apply_Main(); }
    void OBD_Labels_Font(int n) override { ::OBD_Labels_Font(n); }
    void LNG_Apply_Pages() override { ::LNG_Apply_Pages(); }
    void IND_Add_Message(const QString &text, Color_Item_Id colour_item) override
    {
        if (QvIND_Class *line = QvIND())
            line->IND_Add_Message(text, colour_item);
    }
    void Sound_Event(int event) override { ::Sound_Event(event); }

    // ---- The language pass and the user font --------------------------------------------------------
    QWidget *Main_Window_Widget() override { return Form_Orvix; }
    void Menu_Translate() override { ::Menu_Translate(); }
    void GEN_Update_Caption() override { ::GEN_Update_Caption(); }
    void GEN_Update_Level_Mode() override { ::GEN_Update_Level_Mode(); }
    void ERR_Range_Captions() override { ::ERR_Range_Captions(); }
    void Info_Line_Update() override { Link_Indicators().Info_Line_Update(); }
    int Work_Mode() override { return Work_Mode_Display.Last_Shown_Mode; }
    Injector_Gauge_Set Injector_Gauges(int set) override { return Injector_Gauge_Set_Of(set); }
    void Gauge_Colours(QWidget *g, TColor fore, TColor back) override { Injector_Gauge_Colours(g, fore, back); }
    TColor Color_Get(Color_Item_Id item) override { return ::Color_Get(item); }

    // ---- The message window's spinner ---------------------------------------------------------------
    QImage Spinner_Draw(int &index, int width, int height, const QColor &highlight, const QColor &base) override
    {
        index = Spinner_Frame_Draw(0, 0, 360, highlight, base, index, height, width, 2, 25);
        return Spinner_Bitmap;
    }

    // ---- Colours ------------------------------------------------------------------------------------
    // The colours that mark changed, default-less and selected values, in the colour mode just read.
    void Status_Colors_Apply() override { Color_Cache_Refresh(); }
};

Main_Window_Implementation &Implementation()
{
    static Main_Window_Implementation implementation;
    return implementation;
}

} // namespace

Window_Settings_Interface &Window_Settings_Instance() { return Implementation(); }
Window_Settings_Apply_Interface &Window_Settings_Apply_Instance() { return Implementation(); }
UI_Action_Window_Interface &UI_Action_Window_Instance() { return Implementation(); }
Window_Texts_Interface &Window_Texts_Instance() { return Implementation(); }
Window_Fonts_Interface &Window_Fonts_Instance() { return Implementation(); }
Message_Spinner_Interface &Message_Spinner_Instance() { return Implementation(); }

void Main_Window_Register()
{
    Window_Settings.Register(&Window_Settings_Instance());
    Window_Settings_Apply.Register(&Window_Settings_Apply_Instance());
    UI_Action_Window.Register(&UI_Action_Window_Instance());
    Window_Texts.Register(&Window_Texts_Instance());
    Window_Fonts.Register(&Window_Fonts_Instance());
    Message_Spinner.Register(&Message_Spinner_Instance());
}
