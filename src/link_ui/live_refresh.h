#pragma once

// The displays that show live data, refreshed after every status reply. src/app subscribes them
// to Live_Subscribers (live_data.h) at start-up, in the order of Live_Refresh_Order; the decoder
// has filled the record `Live` before they run.

#include "link/live_data.h"
#include "mainwindow/f1_view.h"
#include "mainwindow/form_dic_map.h"

class TForm_Orvix;

// The main indicator labels from the live values: engine speed, summed injection times
// (milliseconds, 2 decimals), pressures (2 decimals), temperatures (1 decimal), supply voltage,
// and the lambda reading while the lambda sensor is switched on (signed percent for the
// wide-band types, volts otherwise). Nothing without a window.
void Main_Indicators_Show(TForm_Orvix *form);

// The work-mode display of the main window (mainwindow/work_mode.h).
void GEN_Update_Work_Mode();
// The processor clock of the errors page: Label_ERR_FrequencyCPU_Data shows it in MHz ("8" on a
// quartz fault, else "64" for the byte-order family or "32"), and Label_ERR_FrequencyCPU_Err
// ("Quartz error") shows only on a quartz fault.
void CPU_Frequency_Show();
// The RPM diagnostics window, while it is open, shows the engine speed.
void RPM_Diagnostics_Show();
// The main indicator labels of the attached main window, unless the oscilloscope measures.
void Main_Indicators_Refresh();
// The injector gauges of the configuration editor, with the injection alarm as it stood before this reply.
void Injector_Gauges_Refresh();
// The calibration diagram.
void CLB_Diagram_Refresh();
// The live edits of the configuration pages.
void Config_Live_Show();
// The auto-calibration monitor and its vacuum drawing while the monitor is open.
void ACB_Monitor_Refresh();
// The live values of the injector adjustment while it runs.
void ADJ_Live_Show();
// The floating indicator windows (mainwindow/form_ico.h).
void ICO_Update_All();
// The engine speed on the quick-configuration pop-up.
void CFG_Group_Live_RPM_Refresh();
// The range colours of the indicators of the attached main window.
void ERR_Range_Color_Indicators();
// The interactive view's refresh is F1_Refresh_Data of mainwindow/f1_view.h.
// The injector-correction percentages of the calibration.
void IC_Percent_Refresh();
// The auto-calibration comparison.
void ACB_Compare_Refresh();
// The corrections readout (mainwindow/work_mode.h).
void Corrections_Readout();
// The live markers of the factor curves.
void FAC_Live_Markers_Refresh();
// The pressure/vacuum ratio of the diagnostics.
void PV_Ratio_Refresh();
// The viewer's record, while it runs on a technician's computer and no connect script reads.
void Viewer_Data_Refresh();
// The RPM divider check of the calibration.
void RPM_Div_Refresh();
// The dashboard's redraw is DIC_Map_Redraw of mainwindow/form_dic_map.h.
// The level-sensor calibration step of the configuration editor.
void GLS_Calibration_Refresh();
// The consumption readout of the configuration editor.
void CNP_Live_Refresh();

// The refresh order after a status reply: work mode, processor clock, diagnostics RPM, main
// indicators, injector gauges, calibration diagram, configuration live edits, monitors, floating
// indicators, range colours, interactive view, corrections, factor curves, viewer, DIC map,
// level sensor, consumption.
constexpr Live_Subscriber Live_Refresh_Order[] = {
    GEN_Update_Work_Mode,
    CPU_Frequency_Show,
    RPM_Diagnostics_Show,
    Main_Indicators_Refresh,
    Injector_Gauges_Refresh,
    CLB_Diagram_Refresh,
    Config_Live_Show,
    ACB_Monitor_Refresh,
    ADJ_Live_Show,
    ICO_Update_All,
    CFG_Group_Live_RPM_Refresh,
    ERR_Range_Color_Indicators,
    F1_Refresh_Data,
    IC_Percent_Refresh,
    ACB_Compare_Refresh,
    Corrections_Readout,
    FAC_Live_Markers_Refresh,
    PV_Ratio_Refresh,
    Viewer_Data_Refresh,
    RPM_Div_Refresh,
    DIC_Map_Redraw,
    GLS_Calibration_Refresh,
    CNP_Live_Refresh,
};
