#include "mainwindow/color_apply.h"
#include "mainwindow/main_window_implementation_class.h"

#include "link/calibration_link_interface.h"
#include "mainwindow/calibration_window_interface.h"
#include "mainwindow/config_indicators_interface.h"
#include "core/globals.h"
#include "mainwindow/work_mode.h"
#include "core_ui/general_ui.h"
#include "core_ui/user_font.h"
#include "link/link_engine.h"
#include "mainwindow/color_scheme.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/page_builders.h"
#include "link/calibration_data.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include <vector>

namespace {

void Font(QWidget *control, Color_Item_Id item)
{
    Color_Font_Set(control, Color_Get(item));
}

void Back(QWidget *control, Color_Item_Id item)
{
    Color_Back_Set(control, Color_Get(item));
}

// The indicator column: caption and value label of each quantity in its item.
void Indicator_Column(TForm_Orvix &f)
{
    const struct
    {
        QWidget *caption, *value;
        Color_Item_Id item;
    } rows[] = {
        {f.Label_GEN_RPM, f.Data_GEN_RPM, Color_RPM},
        {f.Label_GEN_Power, f.Data_GEN_Power, Color_Power},
        {f.Label_GEN_LS, f.Data_GEN_LS, Color_Lambda},
        {f.Label_GEN_Press, nullptr, Color_Pressure},
        {f.Label_GEN_PVap, f.Data_GEN_PVap, Color_PressVap},
        {f.Label_GEN_PColl, f.Data_GEN_PColl, Color_PressColl},
        {f.Label_GEN_PDiff, f.Data_GEN_PDiff, Color_PressDiff},
        {f.Label_GEN_Temp, nullptr, Color_Temperature},
        {f.Label_GEN_TVap, f.Data_GEN_TVap, Color_TempVap},
        {f.Label_GEN_TGas, f.Data_GEN_TGas, Color_TempGas},
        {f.Label_GEN_TIn, f.Data_GEN_TIn, Color_TempInside},
        {f.Label_GEN_GI, f.Data_GEN_GI, Color_Gas_Gas},
        {f.Label_GEN_PI, f.Data_GEN_PI, Color_Pet_Pet},
    };
    for (const auto &row : rows) {
        Font(row.caption, row.item);
        Font(row.value, row.item);
    }
}

// The status line and the connection label by the state of the link; the master gas button.
void Info_Bar(TForm_Orvix &f)
{
    if (Link_Engine.Link_Port_Open && Link_Connected) {
        Back(f.Label_INF_Error, Color_Connect_BG);
        Font(f.Label_INF_Error, Color_Connect_TXT);
    } else {
        Back(f.Label_INF_Error, Color_DisConnect_BG);
        Font(f.Label_INF_Error, Color_DisConnect_TXT);
        Back(f.Label_INF_Connect, Color_DisConnect_BG);
    }
    Font(f.Label_INF_Connect, Color_DisConnect_TXT);
    Font(f.Button_GEN_GI, Color_Gas_Buttons);
}

// The work-mode label in the colours of the mode it shows; another mode leaves it as it is.
void Work_Mode_Label(TForm_Orvix &f)
{
    Color_Item_Id back, text;
    switch (Work_Mode_Display.Last_Shown_Mode) {
    case 1: back = Color_Pet_Background, text = Color_Pet_Text; break;
    case 2: back = Color_Auto_Background, text = Color_Auto_Text; break;
    case 4: back = Color_Gas_Background, text = Color_Gas_Text; break;
    default: return;
    }
    Back(f.Label_GEN_Status, back);
    Font(f.Label_GEN_Status, text);
}

} // namespace

void Main_Window_Implementation::Color_Apply_Main()
{
    Color_Cache_Refresh();
    TForm_Orvix *form = Form_Orvix;
    if (!form)
        return;
    TForm_Orvix &f = *form;
    Indicator_Column(f);
    Config_Indicators().Injector_Widgets_Recolor();
    Info_Bar(f);
    Work_Mode_Label(f);
    ICO_Colors_Apply();
    // The calibration's pages: the diagram, its axes, the auto-calibration gauge and prompt.
    if (Page_Builders.CLB_Pages)
        Page_Builders.CLB_Pages->Colors_Apply(f);
    // The oscilloscope: its legend and its picture.
    if (Page_Builders.OSC)
        Page_Builders.OSC->Colors_Apply(f);
    // Labels with a background and the diagram pictures show the skin through them.
    const bool skinned = Color_Is_Skinned();
    for (QWidget *control : {static_cast<QWidget *>(f.Label_INF_Connect), static_cast<QWidget *>(f.Label_GEN_Status),
                             static_cast<QWidget *>(f.Label_INF_Error)})
        Color_Transparent_Set(control, skinned);
    Calibration_Reply_Views().CLB_Diagram_Draw();
    emit Color_Apply_Notifier().Applied();
}

void Color_Apply_Main() { Main_Window_Implementation::Instance().Color_Apply_Main(); }

Color_Apply_Events &Color_Apply_Notifier()
{
    static Color_Apply_Events events;
    return events;
}
