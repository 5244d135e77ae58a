/*
 * Puts the values of the record Live on the displays after a status reply. Main_Indicators_Show
 * and CPU_Frequency_Show write labels of the main window themselves; the rest pass the call on to
 * the calibration, diagnostics, configuration or viewer interfaces, some only while a setting or
 * state flag allows it. They are plain functions without arguments so that they fit the subscriber
 * list, apart from Main_Indicators_Show, which takes the form and is reached through
 * Main_Indicators_Refresh.
 */
#include "link_ui/live_refresh.h"

#include "link/calibration_link_interface.h"
#include "link_ui/calibration_live_interface.h"
#include "link_ui/diagnostics_live_interface.h"
#include "link_ui/live_config_views_interface.h"
#include "core/globals.h"
#include "link/viewer_capture_interface.h"
#include "core/settings.h"
#include "link/codec.h"
#include "link/config_class.h"
#include "link/scripts.h"
#include "link_ui/link_main_window.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_ico.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/range_check_page.h"
#include "mainwindow/work_mode.h"
#include "link/calibration_data.h"
#include "link/service_functions_data.h"

#include <QLabel>

#include <algorithm>

namespace {

// A null label is accepted, so callers pass the form's labels unchecked; equal text is not set
// again.
void set_text(QLabel *label, const QString &text)
{
    if (label && label->text() != text)
        label->setText(text);
}

} // namespace

void Main_Indicators_Show(TForm_Orvix *form)
{
    if (!form)
        return;
    set_text(form->Data_GEN_RPM, QString::number(Live.Live_RPM));
    set_text(form->Data_GEN_GI, DATA_Text_Ms_From_Us(Live.Live_Gas_Avg));
    set_text(form->Data_GEN_PI, DATA_Text_Ms_From_Us(Live.Live_Petrol_Avg));
    set_text(form->Data_GEN_PVap, DATA_Text_Hundredths(Live.Live_Press_Vap));
    set_text(form->Data_GEN_PColl, DATA_Text_Hundredths(Live.Live_Press_Coll));
    set_text(form->Data_GEN_PDiff, DATA_Text_Hundredths(Live.Live_Press_Diff));
    set_text(form->Data_GEN_TVap, DATA_Text_Tenths(Live.Live_Temp[1]));
    set_text(form->Data_GEN_TGas, DATA_Text_Tenths(Live.Live_Temp[2]));
    set_text(form->Data_GEN_TIn, DATA_Text_Tenths(Live.Live_Temp[3]));
    set_text(form->Data_GEN_Power, DATA_Text_Hundredths(Live.Live_Power));
    // With the sensor switched off the label is not written and keeps its last text.
    if (Config_Object.Liambda_Sensor) {
        const QString &type = Config_Object.Liambda_Type;
        // An unset type must not count as wide-band: value() returns an empty string for a missing
        // name, and the two would compare equal.
        const bool wide_band = !type.isEmpty() && (type == LS_Type_Names.value(4) || type == LS_Type_Names.value(5));
        // Limited before the cast to 8 bits: 300 becomes 255, where the cast alone would give 44.
        set_text(form->Data_GEN_LS, wide_band ? DATA_Text_Signed_Percent(quint8(std::clamp(Live.Live_Lambda_Percent, 0, 255)))
                                              : DATA_Text_Hundredths(Live.Live_Lambda));
    }
}

void CPU_Frequency_Show()
{
    TForm_Orvix *form = Link_Main_Window();
    if (!form)
        return;
    set_text(form->Label_ERR_FrequencyCPU_Data, Live.Live_CPU_MHz);
    // Hidden equal to fault means the label is in the wrong state, for example hidden during a
    // fault, and only then is it switched. isHidden reports the label's own state even while its
    // page is not showing.
    if (QLabel *error = form->Label_ERR_FrequencyCPU_Err; error && error->isHidden() == Live.Live_Quartz_Fault)
        error->setVisible(Live.Live_Quartz_Fault);
}

void RPM_Diagnostics_Show()
{
    Calibration_Live_Views().RPM_Diagnostics_Live();
}

void Main_Indicators_Refresh()
{
    if (!Settings.OSC_Measure)
        Main_Indicators_Show(Link_Main_Window());
}

void Injector_Gauges_Refresh()
{
    Live_Config_Views().Injector_Gauges_Update(Live.Inject_Alarm_Flag);
}

void CLB_Diagram_Refresh()
{
    Calibration_Reply_Views().CLB_Diagram_Draw();
}

void Config_Live_Show()
{
    // This calls the interface's member of the same name, so it does not recurse.
    Live_Config_Views().Config_Live_Show();
}

void ACB_Monitor_Refresh()
{
    if (Calibration_Data.ACB_Monitor_Open)
        Calibration_Live_Views().ACB_Innov_Vacuum_Draw();
}

void ADJ_Live_Show()
{
    if (Calibration_Data.ADJ_Active)
        Calibration_Live_Actions().ADJ_Live_Sample();
}

void CFG_Group_Live_RPM_Refresh()
{
    Live_Config_Views().CFG_Group_Live_RPM_Show();
}

void ERR_Range_Color_Indicators()
{
    // Subscribers take no arguments, so this overload hands the attached window to the one that
    // takes a form.
    ERR_Range_Color_Indicators(Link_Main_Window());
}

void IC_Percent_Refresh()
{
    Calibration_Live_Views().IC_Percent_Show();
}

void ACB_Compare_Refresh()
{
    Calibration_Live_Views().ACB_Compare_Live();
}

void FAC_Live_Markers_Refresh()
{
    Calibration_Live_Views().FAC_Live_Markers();
}

void PV_Ratio_Refresh()
{
    Diagnostics_Live().PV_Ratio_Update();
}

void Viewer_Data_Refresh()
{
    // A reply that fails one of these three tests is not kept for writing later.
    if (!Master_Mode && Service_Functions_Data.Viewer_Running && !Scripts_State.Connect_Script_Running)
        Viewer_Capture().Viewer_Data_Write();
}

void RPM_Div_Refresh()
{
    Calibration_Live_Views().RPM_Div_Live();
}

void GLS_Calibration_Refresh()
{
    Live_Config_Views().GLS_Calibration_Step();
}

void CNP_Live_Refresh()
{
    Live_Config_Views().CNP_Live_Show();
}
