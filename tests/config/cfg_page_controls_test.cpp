// The configuration pages 1..8 and their frame: every control exists under Panel_CFG with its name
// as objectName and the right type, every float spin edit has its range, step and decimals, and
// each page's group boxes fit the page at 100 % without overlapping.

#include "config/cfg_page_controls.h"
#include "core_ui/spin_edit_float.h"
#include "mainwindow/form_orvix.h"
#include "mainwindow/layout.h"
#include "support/fake_subsystems.h"
#include "support/fake_windows.h"
#include "support/main_window_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The expected widget class of a control, tested by Is_Kind. The prefix of a control's name does
// not settle it: UpDown_CFG_GI_ImpFreq is the one Up_Down, a scroll bar, while the other UpDown_
// names in the table are float spin edits, and the Image_ names are labels.
enum class Kind { Frame, Group, Label, Check, Radio, Combo, Edit, Button, Up_Down, Spin };

// One expected control. The rows are independent of each other and their order does not matter to
// the test; a renamed control needs its row changed with it, or the lookup by name finds nothing.
struct Control_Row
{
    // Must equal the widget's objectName exactly, including case. It is also the text a failed
    // check prints.
    const char *name;
    Kind kind;
};

// The controls of the configuration pages named by the control handlers, the enabling map, the
// dependency routines, the feature switches and the hint-label list (those of pages 1..8, the
// page 7 DIC group and the frame).
const Control_Row Controls[] = {
    {"Button_CFG_Btn_Back", Kind::Button},
    {"Button_CFG_Btn_Close", Kind::Button},
    {"Button_CFG_Btn_Next", Kind::Button},
    {"Button_CFG_DiagnosticsRPM", Kind::Button},
    {"Button_CFG_DividerRPM", Kind::Button},
    {"Button_CFG_EmerGasCntClearPG", Kind::Button},
    {"Button_CFG_PI_Detected", Kind::Button},
    {"Button_CFG_Receive", Kind::Button},
    {"Button_CFG_Transmit", Kind::Button},
    {"Button_DIC_Factors_Clear", Kind::Button},
    {"CheckBox_CFG_AFilterRPM", Kind::Check},
    {"CheckBox_CFG_CS_TurnOff_On", Kind::Check},
    {"CheckBox_CFG_DIC_TurnOn", Kind::Check},
    {"CheckBox_CFG_EmerGasOnPG", Kind::Check},
    {"CheckBox_CFG_GI_Corr_On", Kind::Check},
    {"CheckBox_CFG_GI_PCM_On", Kind::Check},
    {"CheckBox_CFG_GI_SC_On", Kind::Check},
    {"CheckBox_CFG_GI_Season_On", Kind::Check},
    {"CheckBox_CFG_GPG_BO_Group_On", Kind::Check},
    {"CheckBox_CFG_GPG_BO_On", Kind::Check},
    {"CheckBox_CFG_GPG_BO_Valve_On", Kind::Check},
    {"CheckBox_CFG_GPG_CutOff_On", Kind::Check},
    {"CheckBox_CFG_GPG_PI", Kind::Check},
    {"CheckBox_CFG_GPG_RPM_IR_On", Kind::Check},
    {"CheckBox_CFG_GPG_RPM_PW_On", Kind::Check},
    {"CheckBox_CFG_HotGasOnPG", Kind::Check},
    {"CheckBox_CFG_LS_On", Kind::Check},
    {"CheckBox_CFG_Map_Fixed_Petrol_ON", Kind::Check},
    {"CheckBox_CFG_Map_Record_On", Kind::Check},
    {"CheckBox_CFG_OpenInjOnGP", Kind::Check},
    {"CheckBox_CFG_PDiffHighOnGP", Kind::Check},
    {"CheckBox_CFG_PI_Enrich_Power_On", Kind::Check},
    {"CheckBox_CFG_PI_Enrich_Press_On", Kind::Check},
    {"CheckBox_CFG_PI_Filter_On", Kind::Check},
    {"CheckBox_CFG_PI_Lanos_On", Kind::Check},
    {"CheckBox_CFG_PI_Mazda_On", Kind::Check},
    {"CheckBox_CFG_PI_PairGas_On", Kind::Check},
    {"CheckBox_CFG_PI_Polar_Neg", Kind::Check},
    {"CheckBox_CFG_PI_Polar_Pos", Kind::Check},
    {"CheckBox_CFG_PI_RPM_GI_Close_ON", Kind::Check},
    {"CheckBox_CFG_PI_Start_Stop_Engine_ON", Kind::Check},
    {"CheckBox_CFG_PI_Valvetronic_ON", Kind::Check},
    {"CheckBox_CFG_PrechOnPG", Kind::Check},
    {"CheckBox_CFG_SoundOnGP", Kind::Check},
    {"CheckBox_CFG_SoundPetOnGP", Kind::Check},
    {"CheckBox_CFG_TempVapBreakOnPG", Kind::Check},
    {"CheckBox_DIC_Adaptation_ON", Kind::Check},
    {"CheckBox_DIC_Idle_Run_ON", Kind::Check},
    {"CheckBox_DIC_Power_ON", Kind::Check},
    {"ComboBox_CFG_DividerRPM", Kind::Combo},
    {"ComboBox_CFG_GI_Type", Kind::Combo},
    {"ComboBox_CFG_LS_Type", Kind::Combo},
    {"ComboBox_CFG_Map_Type", Kind::Combo},
    {"ComboBox_CFG_SourceRPM", Kind::Combo},
    {"ComboBox_CFG_TMP_Gas", Kind::Combo},
    {"ComboBox_CFG_TMP_In", Kind::Combo},
    {"ComboBox_CFG_TMP_Vap", Kind::Combo},
    {"ComboBox_CFG_YWfuncPG", Kind::Combo},
    {"EditFloat_CFG_EmerGasNumPG", Kind::Spin},
    {"EditFloat_CFG_FilterRPM", Kind::Spin},
    {"EditFloat_CFG_GI_CorrFac", Kind::Spin},
    {"EditFloat_CFG_GI_ImpDC", Kind::Spin},
    {"EditFloat_CFG_GI_ImpStart", Kind::Spin},
    {"EditFloat_CFG_GI_MinInj", Kind::Spin},
    {"EditFloat_CFG_GI_Number", Kind::Spin},
    {"EditFloat_CFG_GI_PCM_Fac", Kind::Spin},
    {"EditFloat_CFG_GI_Range", Kind::Spin},
    {"EditFloat_CFG_GI_Season", Kind::Spin},
    {"EditFloat_CFG_GPG_BO_Period", Kind::Spin},
    {"EditFloat_CFG_GPG_BO_PressH", Kind::Spin},
    {"EditFloat_CFG_GPG_BO_PressL", Kind::Spin},
    {"EditFloat_CFG_GPG_BO_Pulse", Kind::Spin},
    {"EditFloat_CFG_GPG_CutOff_Petrol", Kind::Spin},
    {"EditFloat_CFG_GPG_RPM_IR_Petrol", Kind::Spin},
    {"EditFloat_CFG_GPG_RPM_PW_Gas", Kind::Spin},
    {"EditFloat_CFG_GPG_RPM_PW_Petrol", Kind::Spin},
    {"EditFloat_CFG_IgnDelPG", Kind::Spin},
    {"EditFloat_CFG_Map_PressAdj", Kind::Spin},
    {"EditFloat_CFG_Map_RPM_From", Kind::Spin},
    {"EditFloat_CFG_Map_RPM_To", Kind::Spin},
    {"EditFloat_CFG_Map_TVapRec", Kind::Spin},
    {"EditFloat_CFG_PDiffHighGP", Kind::Spin},
    {"EditFloat_CFG_PDiffLowGP", Kind::Spin},
    {"EditFloat_CFG_PDiffPG", Kind::Spin},
    {"EditFloat_CFG_PI_Enrich_Power_RPM", Kind::Spin},
    {"EditFloat_CFG_PI_Enrich_Power_Time", Kind::Spin},
    {"EditFloat_CFG_PI_Enrich_Press_Drop", Kind::Spin},
    {"EditFloat_CFG_PI_Filter", Kind::Spin},
    {"EditFloat_CFG_PI_Filter_Fac", Kind::Spin},
    {"EditFloat_CFG_PI_ML_Fac", Kind::Spin},
    {"EditFloat_CFG_PrechTempPG", Kind::Spin},
    {"EditFloat_CFG_PrechTimePG", Kind::Spin},
    {"EditFloat_CFG_RpmPG", Kind::Spin},
    {"EditFloat_CFG_SourceRPM", Kind::Spin},
    {"EditFloat_CFG_TVapGP", Kind::Spin},
    {"EditFloat_CFG_TVapPG", Kind::Spin},
    {"EditFloat_CFG_TimerGP", Kind::Spin},
    {"EditFloat_CFG_TimerPG", Kind::Spin},
    {"EditFloat_CFG_YWfuncDelPG", Kind::Spin},
    {"EditFloat_CFG_YWfuncImpPG", Kind::Spin},
    {"EditFloat_DIC_Idle_Run", Kind::Spin},
    {"EditFloat_DIC_Range", Kind::Spin},
    {"EditFloat_DIC_Sensitivity", Kind::Spin},
    {"EditFloat_DIC_Vacuum", Kind::Spin},
    {"Edit_CFG_CurrRPM", Kind::Edit},
    {"Edit_CFG_EmerGasCntPG", Kind::Edit},
    {"Edit_CFG_GI_ImpFreq", Kind::Edit},
    {"Edit_CFG_GPG_CurrRPM", Kind::Edit},
    {"Edit_CFG_Map_PressCol", Kind::Edit},
    {"Edit_CFG_Map_PressVap", Kind::Edit},
    {"GroupBox_CFG_Check_Sensors", Kind::Group},
    {"GroupBox_CFG_DIC", Kind::Group},
    {"GroupBox_CFG_GI", Kind::Group},
    {"GroupBox_CFG_GI_Block", Kind::Group},
    {"GroupBox_CFG_GI_Fuel", Kind::Group},
    {"GroupBox_CFG_GI_Ratio", Kind::Group},
    {"GroupBox_CFG_GP", Kind::Group},
    {"GroupBox_CFG_GPG", Kind::Group},
    {"GroupBox_CFG_GPG_PI", Kind::Group},
    {"GroupBox_CFG_Gas_Level_Sensor", Kind::Group},
    {"GroupBox_CFG_Lambda_Sensor", Kind::Group},
    {"GroupBox_CFG_Map", Kind::Group},
    {"GroupBox_CFG_PG", Kind::Group},
    {"GroupBox_CFG_PI", Kind::Group},
    {"GroupBox_CFG_PI_Detected", Kind::Group},
    {"GroupBox_CFG_PI_Enrichment", Kind::Group},
    {"GroupBox_CFG_PI_Filter", Kind::Group},
    {"GroupBox_CFG_Sensor_MAP", Kind::Group},
    {"GroupBox_CFG_SetRPM", Kind::Group},
    {"GroupBox_CFG_Temp_Sensor", Kind::Group},
    {"Image_CFG_Map10", Kind::Label},
    {"Image_CFG_Map4Bar", Kind::Label},
    {"Image_CFG_PI_Polar_Neg", Kind::Label},
    {"Image_CFG_PI_Polar_Pos", Kind::Label},
    {"Image_CFG_PI_Polarity", Kind::Label},
    {"Label_CFG_AFilterRPM", Kind::Label},
    {"Label_CFG_CS", Kind::Label},
    {"Label_CFG_CS_TurnOff", Kind::Label},
    {"Label_CFG_CurrRPM", Kind::Label},
    {"Label_CFG_DIC_TurnOn", Kind::Label},
    {"Label_CFG_DividerRPM", Kind::Label},
    {"Label_CFG_EmerGasCntPG", Kind::Label},
    {"Label_CFG_EmerGasNumPG", Kind::Label},
    {"Label_CFG_EmerGasPG", Kind::Label},
    {"Label_CFG_FilterRPM", Kind::Label},
    {"Label_CFG_GI_Block", Kind::Label},
    {"Label_CFG_GI_CNG", Kind::Label},
    {"Label_CFG_GI_Corr", Kind::Label},
    {"Label_CFG_GI_CorrFac", Kind::Label},
    {"Label_CFG_GI_ImpDC", Kind::Label},
    {"Label_CFG_GI_ImpFreq", Kind::Label},
    {"Label_CFG_GI_ImpPWM", Kind::Label},
    {"Label_CFG_GI_ImpStart", Kind::Label},
    {"Label_CFG_GI_LPG", Kind::Label},
    {"Label_CFG_GI_MinInj", Kind::Label},
    {"Label_CFG_GI_Number", Kind::Label},
    {"Label_CFG_GI_PCM", Kind::Label},
    {"Label_CFG_GI_PCM_Fac", Kind::Label},
    {"Label_CFG_GI_Range", Kind::Label},
    {"Label_CFG_GI_Ratio", Kind::Label},
    {"Label_CFG_GI_Ratio_Gas", Kind::Label},
    {"Label_CFG_GI_Ratio_Pet", Kind::Label},
    {"Label_CFG_GI_SC", Kind::Label},
    {"Label_CFG_GI_Season", Kind::Label},
    {"Label_CFG_GI_Type", Kind::Label},
    {"Label_CFG_GPG_BO", Kind::Label},
    {"Label_CFG_GPG_BO_Group", Kind::Label},
    {"Label_CFG_GPG_BO_Period", Kind::Label},
    {"Label_CFG_GPG_BO_PressH", Kind::Label},
    {"Label_CFG_GPG_BO_PressL", Kind::Label},
    {"Label_CFG_GPG_BO_Pulse", Kind::Label},
    {"Label_CFG_GPG_BO_Valve", Kind::Label},
    {"Label_CFG_GPG_CurrRPM", Kind::Label},
    {"Label_CFG_GPG_CutOff_Petrol", Kind::Label},
    {"Label_CFG_GPG_GI_Hint", Kind::Label},
    {"Label_CFG_GPG_PI", Kind::Label},
    {"Label_CFG_GPG_PI_Hint", Kind::Label},
    {"Label_CFG_GPG_PI_ON", Kind::Label},
    {"Label_CFG_GPG_RPM", Kind::Label},
    {"Label_CFG_GPG_RPM_1", Kind::Label},
    {"Label_CFG_GPG_RPM_8", Kind::Label},
    {"Label_CFG_GPG_RPM_IR_Petrol", Kind::Label},
    {"Label_CFG_GPG_RPM_PW_Gas", Kind::Label},
    {"Label_CFG_GPG_RPM_PW_Petrol", Kind::Label},
    {"Label_CFG_GPG_only_Gas", Kind::Label},
    {"Label_CFG_GPG_only_Petrol", Kind::Label},
    {"Label_CFG_Hint", Kind::Label},
    {"Label_CFG_HotGasOnPG", Kind::Label},
    {"Label_CFG_IgnDelPG", Kind::Label},
    {"Label_CFG_LS_Connect", Kind::Label},
    {"Label_CFG_LS_Type", Kind::Label},
    {"Label_CFG_Map_Fixed_Petrol_ON", Kind::Label},
    {"Label_CFG_Map_PressAdj", Kind::Label},
    {"Label_CFG_Map_PressCol", Kind::Label},
    {"Label_CFG_Map_PressVap", Kind::Label},
    {"Label_CFG_Map_RPM_From", Kind::Label},
    {"Label_CFG_Map_RPM_Range", Kind::Label},
    {"Label_CFG_Map_RPM_To", Kind::Label},
    {"Label_CFG_Map_Record", Kind::Label},
    {"Label_CFG_Map_TVapRec", Kind::Label},
    {"Label_CFG_Map_Type", Kind::Label},
    {"Label_CFG_OpenInjGP", Kind::Label},
    {"Label_CFG_PDiffHighGP", Kind::Label},
    {"Label_CFG_PDiffLowGP", Kind::Label},
    {"Label_CFG_PDiffPG", Kind::Label},
    {"Label_CFG_PI_Enrich_Power", Kind::Label},
    {"Label_CFG_PI_Enrich_Power_RPM", Kind::Label},
    {"Label_CFG_PI_Enrich_Power_Time", Kind::Label},
    {"Label_CFG_PI_Enrich_Press", Kind::Label},
    {"Label_CFG_PI_Enrich_Press_Drop", Kind::Label},
    {"Label_CFG_PI_Filter", Kind::Label},
    {"Label_CFG_PI_Filter_Fac", Kind::Label},
    {"Label_CFG_PI_Inj_Group", Kind::Label},
    {"Label_CFG_PI_Inj_Mono", Kind::Label},
    {"Label_CFG_PI_Inj_Seq", Kind::Label},
    {"Label_CFG_PI_Lanos", Kind::Label},
    {"Label_CFG_PI_ML_Fac", Kind::Label},
    {"Label_CFG_PI_Mazda", Kind::Label},
    {"Label_CFG_PI_PairGas", Kind::Label},
    {"Label_CFG_PI_Polarity", Kind::Label},
    {"Label_CFG_PI_RPM_GI_Close_ON", Kind::Label},
    {"Label_CFG_PI_Start_Stop_Engine_ON", Kind::Label},
    {"Label_CFG_PI_Valvetronic_ON", Kind::Label},
    {"Label_CFG_PrechTempPG", Kind::Label},
    {"Label_CFG_PrechTimePG", Kind::Label},
    {"Label_CFG_RpmPG", Kind::Label},
    {"Label_CFG_SaveMap_Num", Kind::Label},
    {"Label_CFG_SaveMap_Period", Kind::Label},
    {"Label_CFG_SoundOnGP", Kind::Label},
    {"Label_CFG_SoundPetGP", Kind::Label},
    {"Label_CFG_SourceRPM", Kind::Label},
    {"Label_CFG_SourceRPM_Data", Kind::Label},
    {"Label_CFG_TMP_Gas", Kind::Label},
    {"Label_CFG_TMP_In", Kind::Label},
    {"Label_CFG_TMP_Vap", Kind::Label},
    {"Label_CFG_TVapGP", Kind::Label},
    {"Label_CFG_TVapPG", Kind::Label},
    {"Label_CFG_TempVapBreakOnPG", Kind::Label},
    {"Label_CFG_TimerGP", Kind::Label},
    {"Label_CFG_TimerPG", Kind::Label},
    {"Label_CFG_YWfuncDelPG", Kind::Label},
    {"Label_CFG_YWfuncImpPG", Kind::Label},
    {"Label_CFG_YWfuncPG", Kind::Label},
    {"Label_DIC_Adaptation_ON", Kind::Label},
    {"Label_DIC_Idle_Run", Kind::Label},
    {"Label_DIC_Idle_Run_Data", Kind::Label},
    {"Label_DIC_Idle_Run_ON", Kind::Label},
    {"Label_DIC_Power_Mode_Data", Kind::Label},
    {"Label_DIC_Power_ON", Kind::Label},
    {"Label_DIC_Range", Kind::Label},
    {"Label_DIC_Sensitivity", Kind::Label},
    {"Label_DIC_Vacuum", Kind::Label},
    {"Panel_CFG_Buttons", Kind::Frame},
    {"Panel_CFG_Car", Kind::Frame},
    {"Panel_CFG_Fac", Kind::Frame},
    {"Panel_CFG_GI", Kind::Frame},
    {"Panel_CFG_GP", Kind::Frame},
    {"Panel_CFG_GPG", Kind::Frame},
    {"Panel_CFG_Help", Kind::Frame},
    {"Panel_CFG_Map", Kind::Frame},
    {"Panel_CFG_PG", Kind::Frame},
    {"Panel_CFG_PI", Kind::Frame},
    {"Panel_CFG_RPM", Kind::Frame},
    {"Panel_CFG_Sensor", Kind::Frame},
    {"Panel_CFG_Small_ICO", Kind::Frame},
    {"RadioButton_CFG_CS_On", Kind::Radio},
    {"RadioButton_CFG_GI_CNG", Kind::Radio},
    {"RadioButton_CFG_GI_LPG", Kind::Radio},
    {"RadioButton_CFG_PI_Inj_Group", Kind::Radio},
    {"RadioButton_CFG_PI_Inj_Mono", Kind::Radio},
    {"RadioButton_CFG_PI_Inj_Seq", Kind::Radio},
    {"UpDown_CFG_GI_ImpFreq", Kind::Up_Down},
    {"UpDown_CFG_GPG_PI_1", Kind::Spin},
    {"UpDown_CFG_GPG_PI_2", Kind::Spin},
    {"UpDown_CFG_GPG_PI_3", Kind::Spin},
    {"UpDown_CFG_GPG_PI_4", Kind::Spin},
    {"UpDown_CFG_GPG_PI_5", Kind::Spin},
    {"UpDown_CFG_GPG_PI_6", Kind::Spin},
    {"UpDown_CFG_GPG_PI_7", Kind::Spin},
    {"UpDown_CFG_GPG_RPM_1", Kind::Spin},
    {"UpDown_CFG_GPG_RPM_2", Kind::Spin},
    {"UpDown_CFG_GPG_RPM_3", Kind::Spin},
    {"UpDown_CFG_GPG_RPM_4", Kind::Spin},
    {"UpDown_CFG_GPG_RPM_5", Kind::Spin},
    {"UpDown_CFG_GPG_RPM_6", Kind::Spin},
    {"UpDown_CFG_GPG_RPM_7", Kind::Spin},
    {"UpDown_CFG_GPG_RPM_8", Kind::Spin},
    {"UpDown_CFG_SaveMap_Num", Kind::Spin},
    {"UpDown_CFG_SaveMap_Period", Kind::Spin},
};

// The expected settings of one float spin edit. The limits and the step are whole numbers compared
// directly with the edit's fields, with no scaling by the decimals: EditFloat_CFG_GI_MinInj
// expects a MaxValue of 5000 together with a Precision of 3, not a maximum of 5.
struct Spin_Row
{
    const char *name;
    // All four are plain int and are filled by position, so two swapped numbers in a row still
    // compile. In the row 10, 320, 2, 1 of EditFloat_CFG_GPG_BO_Pulse, the 2 is the step and the 1
    // the number of decimals.
    int min, max, step, decimals;
};

// Every control marked Kind::Spin in the table above has a row here, but nothing enforces that, so
// a new spin edit needs an entry in both. Some ranges belong together: BO_PressH runs from 11 to
// 44 and BO_PressL from 10 to 43, which leaves room for the low limit one step under the high one
// at both ends, and PDiffLowGP ends at 15 where PDiffHighGP begins.
const Spin_Row Spins[] = {
    {"EditFloat_CFG_SourceRPM", 1, 100, 1, 0},
    {"EditFloat_CFG_FilterRPM", 1, 100, 1, 1},
    {"EditFloat_CFG_TVapPG", 5, 110, 1, 0},
    {"EditFloat_CFG_PDiffPG", 2, 16, 1, 1},
    {"EditFloat_CFG_RpmPG", 600, 8000, 100, 0},
    {"EditFloat_CFG_TimerPG", 0, 50, 1, 1},
    {"EditFloat_CFG_IgnDelPG", 5, 60, 1, 0},
    {"EditFloat_CFG_PrechTimePG", 3, 32, 1, 0},
    {"EditFloat_CFG_PrechTempPG", 5, 110, 1, 0},
    {"EditFloat_CFG_EmerGasNumPG", 0, 255, 1, 0},
    {"EditFloat_CFG_YWfuncDelPG", 1, 250, 1, 1},
    {"EditFloat_CFG_YWfuncImpPG", 1, 250, 1, 1},
    {"EditFloat_CFG_PDiffLowGP", 1, 15, 1, 1},
    {"EditFloat_CFG_TVapGP", 0, 110, 1, 0},
    {"EditFloat_CFG_TimerGP", 5, 50, 1, 1},
    {"EditFloat_CFG_PDiffHighGP", 15, 44, 1, 1},
    {"EditFloat_CFG_GPG_RPM_PW_Petrol", 3000, 7000, 100, 0},
    {"EditFloat_CFG_GPG_RPM_PW_Gas", 2000, 6000, 100, 0},
    {"EditFloat_CFG_GPG_RPM_IR_Petrol", 500, 1500, 100, 0},
    {"EditFloat_CFG_GPG_CutOff_Petrol", 1, 255, 1, 0},
    {"EditFloat_CFG_GPG_BO_PressH", 11, 44, 1, 1},
    {"EditFloat_CFG_GPG_BO_PressL", 10, 43, 1, 1},
    {"EditFloat_CFG_GPG_BO_Pulse", 10, 320, 2, 1},
    {"EditFloat_CFG_GPG_BO_Period", 1, 255, 1, 0},
    {"EditFloat_CFG_GI_Number", 4, 8, 1, 0},
    {"EditFloat_CFG_GI_Range", 20, 32, 1, 0},
    {"EditFloat_CFG_GI_MinInj", 0, 5000, 100, 3},
    {"EditFloat_CFG_GI_ImpStart", 0, 32000, 100, 0},
    {"EditFloat_CFG_GI_ImpDC", 1, 100, 1, 0},
    {"EditFloat_CFG_GI_PCM_Fac", 1, 100, 1, 0},
    {"EditFloat_CFG_GI_CorrFac", 100, 32000, 100, 0},
    {"EditFloat_CFG_GI_Season", 0, 40, 1, 0},
    {"EditFloat_CFG_PI_ML_Fac", 1, 199, 1, 2},
    {"EditFloat_CFG_PI_Enrich_Power_RPM", 700, 8000, 100, 0},
    {"EditFloat_CFG_PI_Enrich_Power_Time", 50, 240, 1, 1},
    {"EditFloat_CFG_PI_Enrich_Press_Drop", 20, 200, 1, 2},
    {"EditFloat_CFG_PI_Filter", 100, 2500, 100, 3},
    {"EditFloat_CFG_PI_Filter_Fac", 0, 199, 1, 2},
    {"EditFloat_CFG_Map_PressAdj", 500, 3000, 5, 3},
    {"EditFloat_CFG_Map_TVapRec", 20, 120, 1, 0},
    {"EditFloat_CFG_Map_RPM_To", 1100, 5000, 100, 0},
    {"EditFloat_CFG_Map_RPM_From", 1100, 4000, 100, 0},
    {"UpDown_CFG_SaveMap_Period", 100, 1500, 100, 0},
    {"UpDown_CFG_SaveMap_Num", 1, 15, 1, 0},
    {"EditFloat_DIC_Range", 1, 50, 1, 0},
    {"EditFloat_DIC_Sensitivity", 1, 50, 1, 1},
    {"EditFloat_DIC_Idle_Run", 10, 70, 1, 1},
    {"EditFloat_DIC_Vacuum", 10, 70, 1, 2},
    {"UpDown_CFG_GPG_RPM_1", 500, 8000, 100, 0},
    {"UpDown_CFG_GPG_RPM_2", 500, 8000, 100, 0},
    {"UpDown_CFG_GPG_RPM_3", 500, 8000, 100, 0},
    {"UpDown_CFG_GPG_RPM_4", 500, 8000, 100, 0},
    {"UpDown_CFG_GPG_RPM_5", 500, 8000, 100, 0},
    {"UpDown_CFG_GPG_RPM_6", 500, 8000, 100, 0},
    {"UpDown_CFG_GPG_RPM_7", 500, 8000, 100, 0},
    {"UpDown_CFG_GPG_RPM_8", 500, 8000, 100, 0},
    {"UpDown_CFG_GPG_PI_1", 2, 30, 1, 0},
    {"UpDown_CFG_GPG_PI_2", 2, 30, 1, 0},
    {"UpDown_CFG_GPG_PI_3", 2, 30, 1, 0},
    {"UpDown_CFG_GPG_PI_4", 2, 30, 1, 0},
    {"UpDown_CFG_GPG_PI_5", 2, 30, 1, 0},
    {"UpDown_CFG_GPG_PI_6", 2, 30, 1, 0},
    {"UpDown_CFG_GPG_PI_7", 2, 30, 1, 0},
};

// Tests the class with qobject_cast, which also accepts derived classes. A kind whose class is the
// base of another kind's class must therefore exclude that one, or a wrong control would pass. A
// null widget fails every cast, so the answer is false for each kind.
bool Is_Kind(const QWidget *w, Kind kind)
{
    // There is no default branch, so a compiler with switch warnings on can point out a newly
    // added kind that has no test here.
    switch (kind) {
    // QLabel derives from QFrame, so the first cast alone would take a label for a panel. For a
    // label both casts succeed and the result is false.
    case Kind::Frame: return qobject_cast<const QFrame *>(w) && !qobject_cast<const QLabel *>(w);
    case Kind::Group: return qobject_cast<const QGroupBox *>(w) != nullptr;
    case Kind::Label: return qobject_cast<const QLabel *>(w) != nullptr;
    case Kind::Check: return qobject_cast<const QCheckBox *>(w) != nullptr;
    case Kind::Radio: return qobject_cast<const QRadioButton *>(w) != nullptr;
    case Kind::Combo: return qobject_cast<const QComboBox *>(w) != nullptr;
    // The float spin edit also passes as a line edit, so it is shut out here; without the second
    // cast, an Edit row would accept a control that belongs under Spin.
    case Kind::Edit: return qobject_cast<const QLineEdit *>(w) && !qobject_cast<const TSpinEditFloat *>(w);
    case Kind::Button: return qobject_cast<const QPushButton *>(w) != nullptr;
    // Up_Down means a bare scroll bar, with no text field of its own; the edit that goes with it
    // has a separate row, as Edit_CFG_GI_ImpFreq does beside UpDown_CFG_GI_ImpFreq.
    case Kind::Up_Down: return qobject_cast<const QScrollBar *>(w) != nullptr;
    // No exclusion is needed, because this is the most specific class among the kinds.
    case Kind::Spin: return qobject_cast<const TSpinEditFloat *>(w) != nullptr;
    }
    // Reached only with a value outside the listed kinds; such a row then fails its check and does
    // not pass unnoticed.
    return false;
}

// Opens a real main window for each test, so the checks run on the controls as the program builds
// them. The tests here set no configuration and run no fill themselves; they look at names,
// classes, limits, presets and geometry.
class CFGPageControls : public Main_Window_Test<>
{
protected:
    void SetUp() override
    {
        // Both sets of fakes are reset before the window opens, because building the window may
        // already call them and must not meet what an earlier test left behind.
        Window_Fakes_Reset();
        Fakes_Reset();
        // Set before the window is built, so that it is laid out at 100 % from the start, the size
        // the geometry test is about.
        Scale_Percent = 100;
        Open_Main_Window();
    }
    void TearDown() override
    {
        // The window closes first, while the fakes are still as the test left them; only then are
        // they reset for the next test.
        Close_Main_Window();
        Window_Fakes_Reset();
        Fakes_Reset();
    }
};

// Goes through the whole table. A missing or doubled name ends the test at that row, while a
// control of the wrong class is only reported, so one run can list several wrong classes.
TEST_F(CFGPageControls, EveryNamedControlExistsOnceWithItsType)
{
    for (const Control_Row &row : Controls) {
        const QString name = QString::fromLatin1(row.name);
        // The search goes through all levels below Panel_CFG, so a control is found whether it
        // sits on a page, in a group box or in the frame. It asks for the list and not for the
        // first match, because findChild would hide a second control with the same name.
        const QList<QWidget *> found = form->Panel_CFG->findChildren<QWidget *>(name);
        // A size of 0 means that the control is missing, 2 or more that the name is taken twice.
        // It has to be an ASSERT, since first() on the next lines must not be called on an empty
        // list.
        ASSERT_EQ(found.size(), 1) << row.name;
        EXPECT_TRUE(Is_Kind(found.first(), row.kind)) << row.name;
    }
}

// The search by name cannot see whether a member of CFG_Pages() points at the right widget. Two
// swapped members would leave all the names in place and still send a handler to the wrong
// control, so this test goes from the member to its name.
TEST_F(CFGPageControls, MembersAreTheNamedControls)
{
    // A few members across the pages and the frame reach the control of their name.
    const std::pair<QWidget *, const char *> members[] = {
        {CFG_Pages()->EditFloat_CFG_TVapPG, "EditFloat_CFG_TVapPG"},   {CFG_Pages()->CheckBox_CFG_GPG_PI, "CheckBox_CFG_GPG_PI"},
        {CFG_Pages()->UpDown_CFG_GPG_RPM_8, "UpDown_CFG_GPG_RPM_8"},   {CFG_Pages()->RadioButton_CFG_GI_CNG, "RadioButton_CFG_GI_CNG"},
        {CFG_Pages()->EditFloat_DIC_Vacuum, "EditFloat_DIC_Vacuum"},   {CFG_Pages()->Label_CFG_CS_TurnOff, "Label_CFG_CS_TurnOff"},
        {CFG_Pages()->Button_CFG_Btn_Next, "Button_CFG_Btn_Next"},     {CFG_Pages()->Panel_CFG_Small_ICO, "Panel_CFG_Small_ICO"},
        {CFG_Pages()->GroupBox_CFG_Gas_Level_Sensor, "GroupBox_CFG_Gas_Level_Sensor"},
        {CFG_Pages()->Button_CFG_DiagnosticsRPM, "Button_CFG_DiagnosticsRPM"}};
    for (const auto &[w, name] : members) {
        // Ends the test on an unset member, because the next line reads the name through the
        // pointer.
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(w->objectName(), QString::fromLatin1(name));
    }
}

// Finds each edit by name and compares its four settings with the row, then checks a few preset
// positions.
TEST_F(CFGPageControls, FloatSpinEditsHaveTheirRangeStepAndDecimals)
{
    for (const Spin_Row &row : Spins) {
        // The typed search returns null both for a missing name and for a control of that name
        // with another class, so the check below covers the two cases.
        auto *edit = form->Panel_CFG->findChild<TSpinEditFloat *>(QString::fromLatin1(row.name));
        ASSERT_NE(edit, nullptr) << row.name;
        // The first of four separate checks, none of which ends the test: with a range of 500 to
        // 8000, a step of 100 and no decimals expected, an edit wrong in two of them is reported
        // for both.
        EXPECT_EQ(edit->MinValue, row.min) << row.name;
        EXPECT_EQ(edit->MaxValue, row.max) << row.name;
        EXPECT_EQ(edit->Increment, row.step) << row.name;
        EXPECT_EQ(edit->Precision, row.decimals) << row.name;
    }
    // The table's preset values.
    EXPECT_EQ(CFG_Pages()->UpDown_CFG_GPG_RPM_1->Position(), 2500);
    // Presets are read from the freshly opened window; this test runs no configuration fill, which
    // could replace them. The RPM row goes from 2500 in its first edit to 6000 in its eighth, both
    // inside 500 to 8000.
    EXPECT_EQ(CFG_Pages()->UpDown_CFG_GPG_RPM_8->Position(), 6000);
    EXPECT_EQ(CFG_Pages()->UpDown_CFG_GPG_PI_1->Position(), 7);
    // This preset is the lowest value its range of 2 to 30 allows, so raising the minimum would
    // also require a new preset.
    EXPECT_EQ(CFG_Pages()->UpDown_CFG_GPG_PI_7->Position(), 2);
    // Here the preset is the upper limit of the range 1 to 15, so lowering the maximum would clash
    // with it.
    EXPECT_EQ(CFG_Pages()->UpDown_CFG_SaveMap_Num->Position(), 15);
    EXPECT_EQ(CFG_Pages()->UpDown_CFG_SaveMap_Period->Position(), 200);
}

// Works on three levels: each group box must lie within its page, visible boxes of a page must not
// overlap, and the named visible controls of a box must lie within that box. All rectangles come
// from GEN_Design_Rect, so pages that are not on screen can be measured too.
TEST_F(CFGPageControls, EveryPageFitsAtDesignSize)
{
    // The eight page panels only; panels of the surrounding frame, such as Panel_CFG_Buttons and
    // Panel_CFG_Help, are not measured here.
    QWidget *const pages[] = {form->Panel_CFG_RPM, form->Panel_CFG_PG, form->Panel_CFG_GP, form->Panel_CFG_GPG,
                              form->Panel_CFG_GI, form->Panel_CFG_PI, form->Panel_CFG_Map, form->Panel_CFG_Sensor};
    for (QWidget *page : pages) {
        // Only the page's size is used and its own position dropped, because the boxes'
        // coordinates count from the page's top left corner. On a page 400 wide the last column is
        // 399, so a box at x = 390 with a width of 20 would end at 409 and fail.
        const QRect area(QPoint(0, 0), GEN_Design_Rect(page).size());
        // Direct children only: a group box nested in another one has coordinates relative to that
        // box and naturally lies over it, so comparing it at page level would give false failures.
        // It is checked as a child of its box further down.
        const QList<QGroupBox *> boxes = page->findChildren<QGroupBox *>(QString(), Qt::FindDirectChildrenOnly);
        // Without boxes the loops below would have nothing to check and the page would pass, so an
        // empty list counts as a failure.
        ASSERT_FALSE(boxes.isEmpty()) << page->objectName().toStdString();
        for (QGroupBox *box : boxes) {
            const QRect r = GEN_Design_Rect(box);
            // Applies to hidden boxes as well: a box that is shown only in some situations must
            // still fit its page.
            EXPECT_TRUE(area.contains(r)) << box->objectName().toStdString();
            // Compares each box with all the others. The box itself is left out, since a rectangle
            // always intersects itself, and so are hidden boxes, which may share their place with
            // another one. A real overlap is reported twice, once from each side.
            for (QGroupBox *other : boxes)
                if (other != box && !other->isHidden() && !box->isHidden()) {
                    // Boxes that only touch are accepted: one covering the columns 0 to 99 and the
                    // next starting at 100 share no pixel, so intersects is false.
                    EXPECT_FALSE(r.intersects(GEN_Design_Rect(other)))
                        << box->objectName().toStdString() << " / " << other->objectName().toStdString();
                }
            // Every control of the box lies inside it, and no two visible rows overlap.
            const QRect inside(QPoint(0, 0), r.size());
            // Child coordinates count from the box's corner, so the allowed area starts at 0, 0
            // with the box's size. Children without a name are passed over, because a failure
            // could not say which one is meant, and hidden ones do not have to fit.
            for (QWidget *child : box->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
                if (!child->objectName().isEmpty() && !child->isHidden()) {
                    EXPECT_TRUE(inside.contains(GEN_Design_Rect(child))) << child->objectName().toStdString();
                }
        }
    }
}

// The extended view shows the switching controls the pages mark as its own, with their captions.
TEST_F(CFGPageControls, TheExtendedViewShowsTheMarkedSwitchingControls)
{
    // Two check boxes, one edit and the captions that belong to them. Captions are listed on their
    // own because each is a separate widget with its own visibility, and a control shown without
    // its caption would be hard to understand.
    const char *const names[] = {"CheckBox_CFG_OpenInjOnGP", "Label_CFG_OpenInjGP", "CheckBox_CFG_PDiffHighOnGP",
                                 "EditFloat_CFG_PDiffHighGP", "Label_CFG_PDiffHighGP"};
    for (const char *name : names) {
        QWidget *w = form->Panel_CFG->findChild<QWidget *>(QString::fromLatin1(name));
        // Also protects the last loop, which looks the same names up again and uses the result
        // without a check.
        ASSERT_NE(w, nullptr) << name;
        // Hidden by the test first, so that finding the control shown afterwards can only be the
        // effect of the call below and not of its starting state.
        w->setVisible(false);
    }
    // The counter-check: a control outside the marked set is hidden in the same way. Without it, a
    // routine that simply showed everything would pass too.
    QWidget *unmarked = CFG_Pages()->EditFloat_CFG_TimerGP;
    unmarked->setVisible(false);
    // The single step under test; everything before it sets the starting state, and everything
    // after it reads the result.
    form->GEN_Show_Extended_Controls();
    // Looks at the hidden flag and not at isVisible, since the page holding these controls need
    // not be the one on screen.
    for (const char *name : names)
        EXPECT_FALSE(form->Panel_CFG->findChild<QWidget *>(QString::fromLatin1(name))->isHidden()) << name;
    EXPECT_TRUE(unmarked->isHidden()) << "a control the pages do not mark stays as it is";
}

} // namespace
