/*
 * Turns the averaged injection times shown in two label rows, one per fuel, into a correction of
 * the calibration curve. Each step updates the full flags and the correction button, then advances
 * the histories. Applying the correction shifts the curve at the selected point, clears the
 * averages, restarts averaging and transmits. The steps share the Averaging flags, the selected
 * point and the label texts, which are read back as data.
 */
#include "link_ui/averaging_ui.h"

#include "link_ui/live_config_views_interface.h"
#include "core/settings.h"
#include "link/averaging.h"
#include "link/cfg_transfer.h"
#include "link/config_class.h"
#include "link/live_data.h"
#include "link_ui/link_main_window.h"
#include "mainwindow/form_orvix.h"
#include "link/calibration_data.h"

#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

constexpr uint8_t Gas_Mode = 4;

TForm_Orvix *Form()
{
    return Link_Main_Window();
}

bool Gas_Mode_Now()
{
    return Live.Live_Work_Mode == Gas_Mode;
}

bool Timer_AVR_Running()
{
    TForm_Orvix *form = Form();
    return form && form->Timer_AVR && form->Timer_AVR->isActive();
}

void IRC_Button_Enable(bool on)
{
    TForm_Orvix *form = Form();
    if (form && form->Button_GEN_IRC)
        form->Button_GEN_IRC->setEnabled(on);
}

// The cylinders that have label rows.
int Label_Cylinders()
{
    return std::clamp(int(Config_Object.Inject_Num), 0, 8);
}

// Adds up the label texts themselves, so the result follows what is displayed; with no injectors
// the loop is skipped and the sum is 0.
int32_t Row_Sum(int row)
{
    int32_t sum = 0;
    for (int c = 1; c <= Label_Cylinders(); ++c)
        sum += IRC_Label_Hundredths(Live_Config_Views().IRC_Label_Text(row, c));
    return sum;
}

} // namespace

int DATA_IRC_Row_Difference()
{
    return IRC_Difference(Row_Sum(1), Row_Sum(2));
}

void DATA_Avg_Step()
{
    const bool *measuring = Calibration_Data.ACB_Compare_Stop;
    // While either compare flag is set the button check is skipped, but the histories still
    // advance.
    if (!measuring[0] && !measuring[1])
        DATA_IRC_Check();
    DATA_Avg_Histories_Step();
}

void DATA_IRC_Check()
{
    if (Config_Object.Inject_Num > 0)
        AVR_Full_Flags_Update(Gas_Mode_Now());
    DATA_IRC_Button_Check();
}

void DATA_IRC_Button_Check()
{
    const bool timer_running = Timer_AVR_Running();
    if (Config_Object.Inject_Num <= 0) {
        if (timer_running)
            IRC_Button_Enable(false);
        return;
    }
    // Both fuels must have full averages and the timer must be stopped; otherwise the button keeps
    // its state.
    if (!(Averaging.Petrol_Full && Averaging.Gas_Full) || timer_running)
        return;
    const int s = Calibration_Data.CLB_Point_Selected;
    if (s < 1 || s > 8) {
        // No point before the selected one: nothing to correct.
        IRC_Button_Enable(false);
        return;
    }
    if (IRC_Correction_Fits(Calibration_Data.CLB_Points, s, DATA_IRC_Row_Difference()))
        IRC_Button_Enable(true);
}

void DATA_IRC_Apply()
{
    const int s = Calibration_Data.CLB_Point_Selected;
    // Taken before the labels are reset below, which would change the difference.
    const int32_t d = DATA_IRC_Row_Difference();
    CLB_Points_Class &points = Calibration_Data.CLB_Points;
    if (!IRC_Correction_Fits(points, s, d)) {
        // The rows moved on since the button was enabled (or the selection changed): a shift that
        // no longer keeps the curve in order is not applied.
        IRC_Button_Enable(false);
        return;
    }
    IRC_Correction_Apply(points, s, d);
    // With both flags down, the button check cannot enable a second correction until both averages
    // fill again.
    Averaging.Petrol_Full = Averaging.Gas_Full = false;
    IRC_Button_Enable(false);
    // The fuel not running loses its average: in gas mode that is petrol, row 1, otherwise gas,
    // row 2.
    const bool gas = Gas_Mode_Now();
    if (gas)
        DATA_Avg_Clear_Petrol();
    else
        DATA_Avg_Clear_Gas();
    for (int c = 1; c <= Label_Cylinders(); ++c)
        Live_Config_Views().IRC_Label_Set_Text(gas ? 1 : 2, c, QStringLiteral("0.00"));
    DATA_Avg_Restart();
    CFG_Transmit(13);
}

void DATA_Avg_Restart()
{
    if (!Settings.AVR_Inject_On)
        return;
    // Outside gas mode the gas history is kept.
    DATA_Avg_Clear_Petrol();
    if (Gas_Mode_Now())
        DATA_Avg_Clear_Gas();
    TForm_Orvix *form = Form();
    if (form && form->Timer_AVR)
        form->Timer_AVR->start();
}

void DATA_Avg_Stop()
{
    if (TForm_Orvix *form = Form()) {
        if (form->Timer_AVR)
            form->Timer_AVR->stop();
        if (form->Button_GEN_AVR)
            form->Button_GEN_AVR->setText(QStringLiteral("A"));
    }
    Live_Config_Views().IRC_Labels_Transparent();
}
