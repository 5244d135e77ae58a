/*
 * Writes the texts of the language in use into the controls of the main window: captions, hints
 * and the word cache read through LNG_Cached. Static tables pair control names with text keys. A
 * pass fills the cache, then each page routine applies its table and adds the captions built from
 * several words, units or signs. Controls are found by object name through a Control_Index, which
 * has to be alive while captions or hints are written. The entry points that load texts themselves
 * call LNG_Load first and LNG_Free after their lookups, whereas LNG_Apply_Main relies on its
 * caller for both.
 */
#include "core_ui/lng_apply.h"
#include "core_ui/window_texts_interface.h"

#include "core/calibration_interface.h"
#include "core/config_texts_interface.h"
#include "core_ui/calibration_language_interface.h"
#include "core_ui/diagnostics_language_interface.h"
#include "core/globals.h"
#include "core/lng.h"
#include "core/prm_file.h"
#include "core/loader_captions_interface.h"
#include "core/settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>

// Filled in two steps: Cache_Extras_Fill writes the OBD strings along with the early cache, and
// Engine_Off_Lists_Fill writes the two engine-off lists later, inside Configuration_Page. Until a
// pass has reached those points the fields hold their defaults, or the texts of the previous pass.
LNG_Cached_Extras_Record LNG_Cached_Extras;

namespace {

// ---- Tables ---------------------------------------------------------------------------------------

// A control and the key whose text it shows; no key: the control's own name.
struct Caption_Pair
{
    const char *control;
    const char *key;
};

// A hint key and the controls that show it.
struct Hint_Keys
{
    const char *key;
    // Unused places are null through aggregate initialisation, and the loops over a row skip them.
    // The Level_Hint row uses all ten places (five track bars and five edits), so one more control
    // there needs a larger array.
    std::array<const char *, 10> controls;
};

// Plain one-key captions only. The labels of this column that carry a unit, such as Label_GEN_GI,
// are put together in Indicator_Column, so a row for one of them here would be overwritten there
// in the same pass.
const Caption_Pair Indicator_Captions[] = {
    {"Button_GEN_Status", "Button_WorkMode"},
    {"Button_GEN", "Label_About_F1"},
    {"Label_GEN_RPM", nullptr},
    {"Label_GEN_Range", "Instability_IR"},
    {"Label_GEN_Load", "Value_Injectors"},
};
// Several controls may share one key: Label_CFG_CurrRPM and Label_CFG_GPG_RPM both show
// Label_CFG_RPM_Source. Captions with a unit or a trailing > or < are written by
// Configuration_Page after this table, and so are the pairs handed over through
// LNG_CFG_Captions_Add, so those later writes win over a row here.
const Caption_Pair CFG_Captions[] = {
    {"Button_CFG", "Label_About_F2"},
    {"Label_CFG_GPG_BO", "Label_CFG_BO_On"},
    {"Label_CFG_GPG_BO_Group", "Label_CFG_BO_Full_Group"},
    {"Label_CFG_GPG_BO_Valve", "Label_CFG_BO_Valve"},
    {"GroupBox_CFG_PG", "GroupBox_CFG_SwitchPG"},
    {"Label_CFG_TimerPG", "Label_CFG_PG_Time"},
    {"Label_CFG_IgnDelPG", "Label_CFG_PG_Delay"},
    {"Label_CFG_PrechTimePG", "Label_CFG_PG_Preheating"},
    {"Label_CFG_EmerGasPG", "Label_CFG_PG_GAS_Accident"},
    {"Label_CFG_EmerGasCntPG", "Label_CFG_GAS_Accident_Current"},
    {"Button_CFG_EmerGasCntClearPG", "Button_CFG_GAS_Accident_Current"},
    {"Label_CFG_EmerGasNumPG", "Label_CFG_GAS_Accident_Count"},
    {"Label_CFG_TempVapBreakOnPG", "Label_CFG_PG_TempVapBreak"},
    {"Label_CFG_HotGasOnPG", "Label_CFG_PG_GAS_Hot_Engine"},
    {"Label_CFG_YWfuncPG", "Label_CFG_PG_Yellow_Wire"},
    {"Label_CFG_YWfuncDelPG", "Label_CFG_PG_YW_Delay"},
    {"Label_CFG_YWfuncImpPG", "Label_CFG_PG_YW_Impulse"},
    {"GroupBox_CFG_GP", "GroupBox_CFG_SwitchGP"},
    {"Label_CFG_SoundOnGP", "CheckBox_CFG_GP_Buzzer"},
    {"Label_CFG_OpenInjGP", "Label_CFG_GP_Link"},
    {"Label_CFG_TimerGP", "Label_CFG_GP_Time"},
    {"GroupBox_CFG_GPG", "GroupBox_CFG_SwitchGP_RPM"},
    {"Label_CFG_GPG_CurrRPM", "Label_CFG_GP_RPM_Current"},
    {"Label_CFG_GPG_CutOff_Petrol", "Label_CFG_GP_Cut_Off_Mode_Time"},
    {"GroupBox_CFG_SetRPM", "GroupBox_CFG_RPM_Source"},
    {"Label_CFG_CurrRPM", "Label_CFG_RPM_Source"},
    {"Label_CFG_AFilterRPM", "Label_CFG_RPM_AutoFilter"},
    {"GroupBox_CFG_FilterRPM", "Label_CFG_RPM_Filter"},
    {"GroupBox_CFG_DividerRPM", "Label_CFG_RPM_Prescaler"},
    {"Label_CFG_SourceRPM", "Label_CFG_RPM_Engine_Off"},
    {"Label_CFG_DividerRPM", "Label_CFG_RPM_Prescaler"},
    {"GroupBox_CFG_Check_Sensors", "RadioGroup_CFG_Check_Sensors"},
    {"Label_CFG_CS", "RadioGroup_CFG_Check_Sensor_Din"},
    {"Label_CFG_CS_TurnOff", "CheckBox_CFG_Sensor_OFF"},
    {"GroupBox_CFG_Map", "GroupBox_CFG_Save_Map"},
    {"Label_CFG_Map_Record", "CheckBox_CFG_Save_Map"},
    {"GroupBox_CFG_DIC", "Label_CFG_Auto_Corr_Map"},
    {"Label_CFG_DIC_TurnOn", "Turn_On"},
    {"Label_CFG_Map_TVapRec", "Label_CFG_SaveMap_TempVap"},
    {"Label_CFG_Map_RPM_Range", "Label_CFG_SaveMap_RPM"},
    {"Label_CFG_Map_RPM_From", "Label_CFG_SaveMap_RPM_From"},
    {"Label_CFG_Map_RPM_To", "Label_CFG_SaveMap_RPM_To"},
    {"GroupBox_CFG_PI", "GroupBox_CFG_Petrol_Inject_Type"},
    {"Label_CFG_PI_Polarity", "Label_CFG_Polarity_Pulse"},
    {"Label_CFG_PI_Inj_Seq", "Label_CFG_SequentInjection"},
    {"Label_CFG_PI_Inj_Group", "Label_CFG_NoSequentInjection"},
    {"Label_CFG_PI_Inj_Mono", "Label_CFG_MonoInjection"},
    {"GroupBox_CFG_PI_Filter", "Label_CFG_Petrol_Filter_ON"},
    {"Label_CFG_PI_Filter", "Turn_On"},
    {"Label_CFG_PI_Filter_Fac", "Label_CFG_Petrol_Filter_Factor"},
    {"Label_CFG_PI_PairGas", "Label_CFG_Petrol_Pass_ON"},
    {"Button_CFG_PI_Detected", "Button_Inject_Detect"},
    {"Label_CFG_PI_ML_Fac", "Label_CFG_MAZDA_Factor_Inject"},
    {"GroupBox_CFG_PI_Enrichment", "Label_CFG_Enrichment_Petrol"},
    {"Label_CFG_PI_Enrich_Power", "Label_CFG_PI_Power_ON"},
    {"GroupBox_CFG_GI_Ratio", nullptr},
    {"Label_CFG_GI_Ratio", nullptr},
    {"Label_CFG_GI_Ratio_Pet", "Petrol"},
    {"Label_CFG_GI_Ratio_Gas", "Gas"},
    {"GroupBox_CFG_GI_Block", nullptr},
    {"Label_CFG_GI_Block", nullptr},
    {"GroupBox_CFG_GPG_PI", nullptr},
    {"Label_CFG_GPG_PI_ON", "Turn_ON"},
    {"Label_CFG_GPG_RPM", "Label_CFG_RPM_Source"},
    {"Label_CFG_GPG_PI", nullptr},
    {"Label_CFG_GPG_only_Gas", nullptr},
    {"Label_CFG_GPG_only_Petrol", nullptr},
    {"GroupBox_CFG_GI", "GroupBox_CFG_Injection"},
    {"Label_CFG_GI_Type", "Label_CFG_Inject_Type"},
    {"Label_CFG_GI_Number", "Label_CFG_Inject_Number"},
    {"Label_CFG_GI_Range", "Label_CFG_Inject_Range"},
    {"Label_CFG_GI_ImpStart", "Label_CFG_Inject_Start"},
    {"Label_CFG_GI_ImpPWM", "Label_CFG_Inject_PWM"},
    {"Label_CFG_GI_ImpDC", "Label_CFG_Inject_PWM_DutyCycle"},
    {"Label_CFG_GI_ImpFreq", "Label_CFG_Inject_PWM_Freq"},
    {"Label_CFG_GI_PCM", "Label_CFG_Inject_PMC"},
    {"Label_CFG_GI_PCM_Fac", "Label_CFG_Inject_PWM_Accelerator"},
    {"Label_CFG_GI_SC", "Label_CFG_Inject_SC"},
    {"Label_CFG_GI_Corr", "Label_CFG_Inject_Corr"},
    {"GroupBox_CFG_Sensor_MAP", "GroupBox_CFG_PressureSensor"},
    {"Label_CFG_Map_Type", nullptr},
    {"Label_CFG_Map_PressVap", "Label_CFG_PressureVap"},
    {"Label_CFG_Map_PressCol", "Label_CFG_PressureCol"},
    {"Label_CFG_Map_PressAdj", "Label_CFG_Pressure_1_Bar"},
    {"GroupBox_CFG_Lambda_Sensor", "GroupBox_CFG_Liambda_Sensor"},
    {"Label_CFG_LS_Connect", "CheckBox_CFG_Liambda_Sensor"},
    {"Label_CFG_LS_Type", "Label_CFG_Liambda_Type"},
    {"GroupBox_CFG_Gas_Level_Sensor", "GroupBox_CFG_Gas_Level_Set"},
    {"Label_CFG_GLS_Invert", "CheckBox_CFG_Level_Invert"},
    {"Label_CFG_GLS_Low", "CheckBox_CFG_Level_90"},
    {"Label_CFG_GLS_Sound", "CheckBox_CFG_Level_Low"},
    {"Label_CFG_GLS_CurrVolt", "Label_CFG_Level_Sensor_Current"},
    {"Button_CFG_GLS_Set", "Settings"},
    {"Label_CFG_GLS_SW_Curr", "Label_CFG_Level_Current"},
    {"Label_CFG_GLS_SW_Stand", "Label_CFG_Level_Etalon"},
    {"Button_CFG_GLS_SW_Clear", "Button_CFG_LevelSensor_Clr"},
    {"Button_CFG_GLS_SW_Stand", "Button_CFG_LevelSensor_Set"},
    {"GroupBox_CFG_GI_Fuel", "GroupBox_CFG_GasType"},
    {"Label_CFG_GI_LPG", "Label_CFG_GasType_LPG"},
    {"Label_CFG_GI_CNG", "Label_CFG_GasType_CNG"},
    {"Label_CFG_PI_Mazda", "Label_CFG_PI_Mazda_Mode"},
    {"Label_CFG_PI_Lanos", "Label_CFG_PI_Lanos_Mode"},
    {"Label_CFG_PI_Valvetronic_ON", "Label_CFG_PI_Valvetronic_Mode"},
    {"GroupBox_CFG_Fac_Numeric", "Label_CFG_Influence"},
    {"Label_CFG_Fac_ND_Bigger", "Label_CFG_Infl_Bigger"},
    {"Label_CFG_Fac_ND_Smaller", "Label_CFG_Infl_Smaller"},
    {"Label_CFG_Fac_ND_Support", "Label_CFG_Support"},
    {"GroupBox_CFG_Fac_ND_DiffPress", "GroupBox_CFG_DiffPress"},
    {"Label_CFG_Fac_ND_DiffPressSupp", "Label_CFG_Supp_DiffPress_Dim"},
    {"GroupBox_CFG_Fac_ND_TempGas", "GroupBox_CFG_TempGas"},
    {"Label_CFG_Fac_ND_TempGasSupp", "Label_CFG_Supp_TempGas_Dim"},
    {"GroupBox_CFG_Fac_ND_Power", "GroupBox_CFG_Power"},
    {"Label_CFG_Fac_ND_PowerSupp", "Label_CFG_Supp_Lambda_Dim"},
    {"Button_CFG_Fac_Clear", "Button_CFG_Infl_Clear"},
    {"Button_CFG_Fac_Default", "Button_CFG_Infl_Default"},
    {"GroupBox_CFG_Car_Data", "GroupBox_IN_Car"},
    {"GroupBox_CFG_Car_Date", "GroupBox_IN_Car_Date"},
    {"GroupBox_CFG_Car_Owner", "GroupBox_IN_User"},
    {"GroupBox_CFG_Car_Comments", "GroupBox_IN_Comments"},
    {"Label_CFG_GI_CorrFac", "Label_CFG_Inject_Corr_mls"},
    {"GroupBox_CFG_Fac_ND_Turbo", "GroupBox_CFG_Turbo"},
    {"Label_CFG_Fac_ND_Turbo", "Label_CFG_Infl_Turbo"},
    {"GroupBox_CFG_Car_Service", "Service_Address"},
    {"GroupBox_CFG_Car_Guarantee", "Guarantee"},
    {"Label_CFG_Fac_DD_Grid", "Label_CLB_Grid"},
    {"Label_CFG_Fac_Diagram", "CheckBox_CFG_Infl_Diagram"},
    {"Label_CFG_Fac_DD_TempGas", "Label_GEN_TempGas"},
    {"Label_CFG_Fac_DD_TempVap", "Label_GEN_TempVap"},
    {"Label_CFG_GI_MinInj", "Label_CFG_Inject_Min"},
    {"Label_CFG_SoundPetGP", "Label_CFG_GP_Petrol_Buzzer"},
    {"Label_CFG_Map_Fixed_Petrol_ON", nullptr},
    {"Label_CFG_PI_RPM_GI_Close_ON", nullptr},
    {"Label_CFG_PI_Start_Stop_Engine_ON", "Label_CFG_PI_Start_Stop_ON"},
    {"Label_CFG_PI_Enrich_Press", "Label_CFG_PI_Extra_ON"},
    {"GroupBox_CFG_Temp_Sensor", nullptr},
    {"Label_CFG_TMP_Gas", "Label_GEN_TempGas"},
    {"Label_CFG_TMP_Vap", "Label_GEN_TempVap"},
    {"Label_CFG_TMP_In", "Label_GEN_TempInside"},
    {"Button_CFG_GLS_CNP", "Form_CNP"},
    {"Label_CFG_FilterRPM", "Label_CFG_RPM_Filter"},
    {"Button_CFG_DividerRPM", "Button_CFG_RPM_Scaler_V"},
};
// Car_Data writes the mileage label itself, because that caption ends in a unit in brackets.
const Caption_Pair Car_Captions[] = {
    {"Label_Car_Data_Number", "Label_Car_Num"},
    {"Label_Car_Data_Model", "Label_Car_Model"},
    {"Label_Car_Data_Engine", "Label_Car_Engine"},
    {"Label_Car_Data_Jets", "Label_Car_Jet"},
    {"Label_Car_Date_Save", "Label_Date_Save"},
    {"Label_Car_Date_Install", "Label_Date_Mounting"},
    {"Button_Car_Date_Install", "Today"},
    {"Label_Car_Date_Installer", "Installer"},
    {"Button_Car_Owner_New", "Button_CFG_User_New"},
    {"Button_Car_Owner_Print", "Print"},
    {"Label_Car_Owner_Name", "Label_User_Name"},
    {"Label_Car_Owner_Phone", "Label_User_Phone"},
    {"Label_Car_Owner_Address", "Label_User_Address"},
    {"Label_Car_Owner_eMail", "Label_User_eMail"},
    {"Button_Car_Owner_Search", "Button_CFG_User_Find"},
    {"Button_Car_Owner_Again", "Button_CFG_User_Find_Again"},
    {"Button_Car_Owner_View", "Button_CFG_User_View"},
};
// The transmit and receive buttons and the Label_CLB_X_Down caption are composed in
// Calibration_Page. A row with a null key, such as Label_CLB_Grid, uses a key of the same name,
// and that key also serves Label_CFG_Fac_DD_Grid on the configuration page.
const Caption_Pair CLB_Captions[] = {
    {"Button_CLB", "Label_About_F3"},
    {"Button_CLB_CountMap", "Button_CLB_Map_Ctrl"},
    {"Button_CLB_Sound", "Button_INI_Sound"},
    {"Label_CLB_AltDiagram", "CheckBox_CLB_Diagram"},
    {"Label_CLB_IdleRun", "Label_CLB_Idling"},
    {"Label_CLB_Cartogram", "Button_CLB_Map"},
    {"Label_CLB_Grid", nullptr},
    {"Label_CLB_Min_Petrol", nullptr},
    {"Label_CLB_Max_RPM", nullptr},
    {"Label_CLB_ClearMAP", "GroupBox_MAP_Clear"},
    {"Button_CLB_ClearPetMap", "Button_MAP_Clear_Petrol"},
    {"Button_CLB_ClearGasMap", "Button_MAP_Clear_Gas"},
};
const Caption_Pair TAB_Captions[] = {
    {"Label_TAB_RPM_Range", "Label_CFG_Depend"},
    {"Button_TAB_RPM_Clear", "Clear"},
};
// The file buttons and the temperature, pressure and lambda channel labels get their texts in
// Oscilloscope_Page, as they need a number or the name of the quantity on the channel.
const Caption_Pair OSC_Captions[] = {
    {"Button_OSC", "Label_About_F4"},
    {"Label_OSC_Grid", "Label_OSC_Step_Grid"},
    {"Label_OSC_View_RPM", "CheckBox_OSC_RPM"},
    {"Label_OSC_View_Gas", "CheckBox_OSC_Gas"},
    {"Label_OSC_View_Petrol", "CheckBox_OSC_Petrol"},
    {"Label_OSC_Both", "CheckBox_OSC_File_Both"},
    {"Button_OSC_Begin", "Button_OSC_Start"},
    {"Label_OSC_Measure", "CheckBox_OSC_Measure"},
};
// Auto_Calibration_Panel walks this table itself instead of calling Captions, because it has to
// leave out the Label_ACB_Message row while a calibration runs. It finds that row by the control's
// name, so renaming the control means changing the comparison too.
const Caption_Pair ACB_Captions[] = {
    {"Label_ACB_Message", "ACB_Prompt_Start"},
    {"Label_ACB_Default", "CheckBox_ACB_Default_CLB"},
    {"Label_ACB_Type", "Label_ACB_Script_Mode"},
    {"Button_ACB_Begin", "Button_ACB_Start"},
    {"Label_ACB_Load", "CheckBox_ACB_Load"},
};
const Caption_Pair ERR_Captions[] = {
    {"Button_ERR", "TabSheet_Errors"},
    {"Label_ERR_Status", "Label_ERR_Current"},
    {"Label_ERR_FrequencyCPU", "Label_ERR_CPU_Freq"},
    {"Label_ERR_FrequencyCPU_Name", "Label_ERR_CPU_Freq_Dim"},
    {"Label_ERR_FrequencyCPU_Err", "Label_ERR_Quartz_Freq_Err"},
    {"Label_ERR_Indic_GEN", nullptr},
    {"Label_ERR_Parameters_Name", nullptr},
    {"Label_ERR_Parameters_Control", nullptr},
    {"Button_ERR_Default", "Default_ERR_Range"},
};
// The clear button uses a hint key for its caption, so CFG_DIC_Factors_Clear_Hint gives both the
// text on the button and its tooltip (see CFG_Hints). A change to that text shows in both places.
const Caption_Pair DIC_Captions[] = {
    {"Label_DIC_Adaptation_ON", "Adaptation"},
    {"Label_DIC_Power_ON", "OBD_Factor_PW"},
    {"Label_DIC_Idle_Run_ON", "OBD_Idle_Run"},
    {"Button_DIC_Factors_Clear", "CFG_DIC_Factors_Clear_Hint"},
};
// These hints are wrapped at Settings.Hint_Length when applied, while those in CFG_Hints are shown
// as they stand in the language texts. The key Button_OSC_Begin_Hint is also compared by name in
// LNG_Apply_Page_Hints, where it gets its hot-key prefix.
const Hint_Keys Page_Hints[] = {
    {"Button_MAP_Clear_Petrol_Hint", {"Button_CLB_ClearPetMap"}},
    {"Button_MAP_Clear_Gas_Hint", {"Button_CLB_ClearGasMap"}},
    {"OSC_Max_Mls_Hint", {"UpDown_OSC_Scale_Left_Time"}},
    {"OSC_Max_RPM_Hint", {"UpDown_OSC_Scale_Left_RPM"}},
    {"OSC_Max_Bar_Hint", {"UpDown_OSC_Scale_Right_Press"}},
    {"OSC_Max_Deg_Hint", {"UpDown_OSC_Scale_Right_Temp"}},
    {"OSC_View_PressDiff_Hint", {"Label_OSC_View_PressDiff", "CheckBox_OSC_View_PressDiff"}},
    {"OSC_View_PressColl_Hint", {"Label_OSC_View_PressColl", "CheckBox_OSC_View_PressColl"}},
    {"OSC_View_Liamb_Hint", {"Label_OSC_View_Lambda", "CheckBox_OSC_View_Lambda"}},
    {"OSC_View_Gas_Hint", {"Label_OSC_View_Gas", "CheckBox_OSC_View_Gas"}},
    {"OSC_View_Petrol_Hint", {"Label_OSC_View_Petrol", "CheckBox_OSC_View_Petrol"}},
    {"OSC_View_DegGas_Hint", {"Label_OSC_View_TempGas", "CheckBox_OSC_View_TempGas"}},
    {"OSC_View_DegVap_Hint", {"Label_OSC_View_TempVap", "CheckBox_OSC_View_TempVap"}},
    {"OSC_View_RPM_Hint", {"Label_OSC_View_RPM", "CheckBox_OSC_View_RPM"}},
    {"OSC_View_Grid_Hint", {"CheckBox_OSC_Grid"}},
    {"OSC_Step_Grid_Hint", {"TrackBar_OSC_Scan_Step"}},
    {"Button_OSC_FromFile_Hint", {"Button_OSC_File_Load_1"}},
    {"Button_OSC_Begin_Hint", {"Button_OSC_Begin"}},
    {"Button_ERR_Erase_Hint", {"Button_ERR_Erase"}},
};
// The preheating-time hint of the firmware variant (PG_Preheating_KA_Hint) is written by the
// configuration editor after the pass (CFG_Variant_Preheating_Label).
const Hint_Keys CFG_Hints[] = {
    {"PG_TempVapBreak_Hint", {"Label_CFG_TempVapBreakOnPG"}},
    {"PG_Preheating_KB_Hint", {"Label_CFG_PrechTimePG"}},
    {"PG_GAS_Accident_Curr_Hint", {"Label_CFG_EmerGasCntPG"}},
    {"PG_GAS_Accident_Curr_Clr_Hint", {"Button_CFG_EmerGasCntClearPG"}},
    {"PG_GAS_Accident_Count_Hint", {"Label_CFG_EmerGasNumPG"}},
    {"PG_Yellow_Wire_Hint", {"Label_CFG_YWfuncPG"}},
    {"GP_Pressure_High_Hint", {"Label_CFG_PDiffHighGP"}},
    {"GP_RPM_Petrol_Idle_Hint", {"Label_CFG_GPG_RPM_IR_Petrol"}},
    {"GP_Cut_Off_Mode_Time_Hint", {"Label_CFG_GPG_CutOff_Petrol"}},
    {"RPM_Source_Hint", {"Label_CFG_CurrRPM"}},
    {"RPM_Scaler_V_Hint", {"Button_CFG_DividerRPM"}},
    {"Polarity_Pulse_Hint", {"Label_CFG_PI_Polarity", "Image_CFG_PI_Polar_Pos", "Image_CFG_PI_Polar_Neg", "Image_CFG_PI_Polarity"}},
    {"Petrol_Filter_Factor_Hint", {"Label_CFG_PI_Filter_Fac"}},
    {"Button_CFG_PI_Detected_Hint", {"Button_CFG_PI_Detected"}},
    {"MAZDA_ON_Injection_Hint", {"Label_CFG_PI_Mazda"}},
    {"MAZDA_Factor_Injection_Hint", {"Label_CFG_PI_ML_Fac"}},
    {"Enrichment_Petrol_Hint", {"Label_CFG_PI_Enrich_Power"}},
    {"Enrichment_Petrol_RPM_Hint", {"Label_CFG_PI_Enrich_Power_RPM"}},
    {"Enrichment_Petrol_mls_Hint", {"Label_CFG_PI_Enrich_Power_Time"}},
    {"SaveMap_RPM_Hint", {"Label_CFG_Map_RPM_Range"}},
    {"Inject_PWM_Hint", {"Label_CFG_GI_ImpPWM"}},
    {"Level_Type_Hint", {"ComboBox_CFG_GLS_Type"}},
    {"Level_Invert_Hint", {"Label_CFG_GLS_Invert", "CheckBox_CFG_GLS_Invert_On"}},
    {"Level_90_Hint", {"Label_CFG_GLS_Low", "CheckBox_CFG_GLS_Low_On"}},
    {"Level_Sensor_Current_Hint", {"Label_CFG_GLS_CurrVolt"}},
    {"Level_Low_Hint", {"Label_CFG_GLS_Sound", "CheckBox_CFG_GLS_Sound_On"}},
    {"Level_Hint", {"TrackBar_CFG_GLS_Pos1", "TrackBar_CFG_GLS_Pos2", "TrackBar_CFG_GLS_Pos3", "TrackBar_CFG_GLS_Pos4", "TrackBar_CFG_GLS_Pos5", "Edit_CFG_GLS_Pos1", "Edit_CFG_GLS_Pos2", "Edit_CFG_GLS_Pos3", "Edit_CFG_GLS_Pos4", "Edit_CFG_GLS_Pos5"}},
    {"Level_Current_Hint", {"Label_CFG_GLS_SW_Curr"}},
    {"Level_Etalon_Hint", {"Label_CFG_GLS_SW_Stand", "EditFloat_CFG_GLS_SW_Stand"}},
    {"Button_CFG_GLS_SW_Clear_Hint", {"Button_CFG_GLS_SW_Clear"}},
    {"Button_CFG_GLS_SW_Stand_Hint", {"Button_CFG_GLS_SW_Stand"}},
    {"PressureVap_Hint", {"Label_CFG_Map_PressVap"}},
    {"PressureCol_Hint", {"Label_CFG_Map_PressCol"}},
    {"LPG_Hint", {"Label_CFG_GI_LPG"}},
    {"CNG_Hint", {"Label_CFG_GI_CNG"}},
    {"Support_Hint", {"Label_CFG_Fac_ND_Support"}},
    {"Infl_Smaller_Hint", {"Label_CFG_Fac_ND_Smaller"}},
    {"Infl_Bigger_Hint", {"Label_CFG_Fac_ND_Bigger"}},
    {"Supp_DiffPress_Hint", {"Label_CFG_Fac_ND_DiffPressSupp", "EditFloat_CFG_Fac_ND_DiffPressSupp"}},
    {"Supp_TempGas_Hint", {"Label_CFG_Fac_ND_TempGasSupp", "EditFloat_CFG_Fac_ND_TempGasSupp"}},
    {"Infl_DiffPress_S_Hint", {"Label_CFG_Fac_ND_DiffPressS"}},
    {"Infl_DiffPress_B_Hint", {"Label_CFG_Fac_ND_DiffPressB"}},
    {"Infl_TempGas_S_Hint", {"Label_CFG_Fac_ND_TempGasS"}},
    {"Infl_TempGas_B_Hint", {"Label_CFG_Fac_ND_TempGasB"}},
    {"Infl_Power_Hint", {"Label_CFG_Fac_ND_Power"}},
    {"Supp_Power_Hint", {"Label_CFG_Fac_ND_PowerSupp", "EditFloat_CFG_Fac_ND_PowerSupp"}},
    {"Infl_Clear_Hint", {"Button_CFG_Fac_Clear"}},
    {"Infl_Default_Hint", {"Button_CFG_Fac_Default"}},
    {"Car_Num_Hint", {"Label_Car_Data_Number"}},
    {"Car_Model_Hint", {"Label_Car_Data_Model"}},
    {"Car_Engine_Hint", {"Label_Car_Data_Engine"}},
    {"Car_Jet_Hint", {"Label_Car_Data_Jets"}},
    {"Car_Mils_Hint", {"Label_Car_Data_Mils"}},
    {"Date_Save_Hint", {"Label_Car_Date_Save"}},
    {"Date_Mounting_Hint", {"Label_Car_Date_Install"}},
    {"Date_Installer_Hint", {"Label_Car_Date_Installer"}},
    {"Car_Comments_Hint", {"Memo_Car_Remarks"}},
    {"User_Name_Hint", {"Label_Car_Owner_Name"}},
    {"User_Phone_Hint", {"Label_Car_Owner_Phone"}},
    {"User_Address_Hint", {"Label_Car_Owner_Address"}},
    {"User_eMail_Hint", {"Label_Car_Owner_eMail"}},
    {"User_View_Hint", {"Button_Car_Owner_View"}},
    {"User_New_Hint", {"Button_Car_Owner_New"}},
    {"User_Find_Again_Hint", {"Button_Car_Owner_Again"}},
    {"User_Find_Hint", {"Button_Car_Owner_Search", "Edit_Car_Owner_Search"}},
    {"GL_DIN1_Hint", {"CheckBox_CFG_GLS_DIN_On"}},
    {"CFG_BO_On_Hint", {"Label_CFG_GPG_BO"}},
    {"CFG_BO_Valve_Hint", {"Label_CFG_GPG_BO_Valve"}},
    {"CFG_BO_Press_High_Hint", {"Label_CFG_GPG_BO_PressH"}},
    {"CFG_BO_Press_Low_Hint", {"Label_CFG_GPG_BO_PressL"}},
    {"CFG_BO_Full_Group_Hint", {"Label_CFG_GPG_BO_Group"}},
    {"CFG_BO_Gas_Period_Hint", {"Label_CFG_GPG_BO_Period"}},
    {"CFG_BO_Gas_Pulse_Hint", {"Label_CFG_GPG_BO_Pulse"}},
    {"LANOS_ON_Injection_Hint", {"Label_CFG_PI_Lanos"}},
    {"CFG_Inject_Corr_mls_Hint", {"Label_CFG_GI_CorrFac"}},
    {"CFG_Infl_Turbo_Hint", {"Label_CFG_Fac_ND_Turbo"}},
    {"CFG_GPG_PI_ON_Hint", {"Label_CFG_GPG_PI_ON"}},
    {"CFG_GPG_RPM_1_Hint", {"Label_CFG_GPG_RPM_1"}},
    {"CFG_GPG_RPM_8_Hint", {"Label_CFG_GPG_RPM_8"}},
    {"CFG_GPG_PI_Hint", {"Label_CFG_GPG_PI_Hint"}},
    {"CFG_GPG_GI_Hint", {"Label_CFG_GPG_GI_Hint"}},
    {"CFG_GI_Ratio_Hint", {"Label_CFG_GI_Ratio"}},
    {"CFG_GI_Block_Hint", {"Label_CFG_GI_Block"}},
    {"CFG_DIC_ON_Hint", {"Label_CFG_DIC_TurnOn"}},
    {"CFG_DIC_Adaptive_ON_Hint", {"Label_DIC_Adaptation_ON"}},
    {"CFG_DIC_Power_ON_Hint", {"Label_DIC_Power_ON"}},
    {"CFG_DIC_Idle_Run_ON_Hint", {"Label_DIC_Idle_Run_ON"}},
    {"CFG_DIC_Range_Hint", {"Label_DIC_Range"}},
    {"CFG_DIC_Sensitivity_Hint", {"Label_DIC_Sensitivity"}},
    {"CFG_DIC_Idle_Run_Hint", {"Label_DIC_Idle_Run"}},
    {"CFG_DIC_Factors_Clear_Hint", {"Button_DIC_Factors_Clear"}},
    {"CFG_PI_Enrich_Pet_Vacuum_Hint", {"Label_CFG_PI_Enrich_Press"}},
    {"CFG_DIC_IR_Vacuum_Hint", {"Label_DIC_Vacuum"}},
};
// The order matters at the end of the list only: Cache_Fill works on index ranges, and the last
// Cached_Late entries form a range of their own. New keys belong in front of Label_CLB_Diagram, or
// Cached_Late has to grow with them.
const char *const Cached_Keys[] = {
    "Memo_ERR_TempVap_Current_1", "Memo_ERR_TempGas_Current_1", "Memo_ERR_PressVap_Current_1", "Memo_ERR_PressCol_Current_1",
    "Memo_ERR_Link_Inject_1", "Memo_ERR_Link_Inject_2", "Memo_ERR_Press_Leakage_Gas", "Memo_ERR_Short_Circuit",
    "Memo_ERR_Check_Engine", "Memo_ERR_OK", "MSG_ERR_TempVap_Break", "Version",
    "Date", "Label_GEN_RPM", "Gas", "Petrol",
    "Temp_Vap", "Temp_Gas", "Temp_Inside", "Press_Vap",
    "Press_Diff", "Press_Coll", "Power", "Label_GEN_Liambda",
    "Factor", "Label_CLB_DIC_Map", "DIC_Msg_Status", "Dim_RPM_Short",
    "Dim_MS_Short", "Dim_MKS_Short", "Dim_Sec_Long", "Dim_Volt_Short",
    "Dim_Bar_Long", "F1_DSG_Sensor_ON", "F1_DSG_Sensor_OFF", "F1_DSG_Function_Off",
    "Correction", "Trim_TempGas", "Trim_TempVap", "Trim_PressDiff",
    "Trim_Power", "Trim_Vacuum", "Dim_kPa_Short", "Dim_Pa_Short",
    "Dim_Km_H_Short", "Dim_Km_Short", "Dim_mA_Short", "Dim_min_Long",
    "Dim_L_H_Short", "Dim_Grams_Sec_Short", "Dim_Hour_Short", "Point",
    "File", "Device", "Work_Time", "Label_CFG_Level_Current",
    "Menu_View_Extended", "Menu_View_Normal", "Error_ExistWrite", "Error_NewWrite",
    "Error_CurrentWrite", "Error_Transmission", "Error_Receiv_Data_On", "Error_Receiv_Data_Off",
    "CLB_Manual_Correction", "Adaptation", "Label_ADJ_Loop", "Connects",
    "Connected", "Label_OBD_Err_No_Found", "OBD_Disabled", "OBD_Connected",
    "OBD_Searching", "OBD_Driver", "OBD_Bus", "OBD_Short_Trim",
    "OBD_Long_Trim", "OBD_Factors", "OBD_Factor_IR", "OBD_Factor_PW",
    "MSG_Not_Error", "ERR_Code_Error", "OBD_Description", "OBD_Open_File",
    "OBD_Close_File", "MSG_OnLine", "MSG_OffLine", "MSG_Prepared_To_Send",
    "MSG_Send_Not_Receive", "MSG_Send_And_Receive", "MSG_From_Consultant", "MSG_New_From_Consultant",
    "MSG_From_Client", "Label_CFG_RPM_Source", "MSG_Range_Min", "MSG_Range_High",
    "MSG_Range_Low", "Label_RPM_Comment_Set_Scaler", "MSG_Range_Set", "MSG_Stabilization_Data",
    "Error_Save_Data", "MSG_Setting_Complete", "Label_CLB_Diagram", "Label_CLB_Map",
    "Label_CLB_Gas_Point", "Label_CLB_Petrol_Point", "Label_CLB_Factor", "Label_CLB_Vacuum",
};

// The last six cached keys (the calibration diagram's words) are filled after the calibration
// page's captions.
constexpr std::size_t Cached_Count = std::size(Cached_Keys);
// With the 108 keys above, the early fill covers indexes 0 to 101 and the late one 102 to 107,
// from Label_CLB_Diagram to Label_CLB_Vacuum. A wrong number here would move keys from one fill to
// the other without any compile error.
constexpr std::size_t Cached_Late = 6;

// ---- Controls by name -----------------------------------------------------------------------------

// The named objects below the main window, indexed once per pass. Other subsystems' routines run in
// the middle of a pass and may rebuild their controls, so the index holds guarded pointers.
class Control_Index
{
public:
    // The constructor takes a snapshot: a control created after it ran is not found until a new
    // outermost index is built. When there is no main window the index stays empty, every lookup
    // gives null and the captions and hints are dropped silently.
    Control_Index()
    {
        // Passes nest: LNG_Apply_Main holds an index and calls LNG_Apply_Page_Hints, which
        // declares another. The inner one stays empty and lookups go on using the first, so the
        // widget tree is walked once for the whole pass.
        if (Current) {
            outer = true;
            return;
        }
        // Set before the early returns below, so an index without a main window still counts as
        // the current one and its destructor clears the pointer again.
        Current = this;
        if (!Window_Texts.Registered())
            return;
        QWidget *main = Window_Texts().Main_Window_Widget();
        if (!main)
            return;
        // The search is recursive and returns the descendants only, so the main window itself
        // can't be reached by name. Asking for QObject rather than QWidget brings in the actions,
        // which are no widgets but take captions and hints too.
        const QList<QObject *> all = main->findChildren<QObject *>();
        objects.reserve(all.size());
        for (QObject *o : all) {
            const QString name = o->objectName();
            // With two objects of the same name, the one that findChildren lists first is kept and
            // the other gets no text. Nameless objects are left out, since no table could refer to
            // them.
            if (!name.isEmpty() && !objects.contains(name))
                objects.insert(name, o);
        }
    }
    ~Control_Index()
    {
        // Only the index that set Current may clear it. If a nested one did, the rest of the outer
        // pass would find no controls.
        if (!outer)
            Current = nullptr;
    }
    // A copy would carry the same outer flag, so the destructor of a copied outermost index would
    // clear Current while the original is still in use.
    Control_Index(const Control_Index &) = delete;
    Control_Index &operator=(const Control_Index &) = delete;

    // Works without an index object at hand, which lets the page routines look controls up by name
    // alone. The price is that a caller has to keep a Control_Index alive on its stack.
    static QObject *Find(const QString &name)
    {
        // Outside a pass each name counts as not found, and Caption and Hint then do nothing.
        if (!Current)
            return nullptr;
        const auto it = Current->objects.constFind(name);
        // A control deleted since the snapshot still has its entry, but the guarded pointer in it
        // has turned null, so callers see it as not found instead of receiving a dangling pointer.
        return it == Current->objects.constEnd() ? nullptr : it.value().data();
    }

private:
    // One pointer shared by all instances and not protected by a lock. Passes have to run on the
    // GUI thread, as the widget calls they make require anyway.
    static inline Control_Index *Current = nullptr;
    QHash<QString, QPointer<QObject>> objects;
    // True when another index was already current at construction, which means that this one is
    // the inner of the two.
    bool outer = false;
};

QObject *Find(const char *name)
{
    // Names are taken as Latin-1, so table entries and the names handed over by the configuration
    // editor have to stay within that range to match.
    return Control_Index::Find(QLatin1String(name));
}

// The captions of configuration controls that the configuration editor hands over (LNG_CFG_Captions_Add).
QList<LNG_Text_Pair> &Added_CFG_Captions()
{
    // Built on the first call and kept until the program ends. Pairs handed over once are
    // therefore applied again on each later pass, and they may be added before any pass has run.
    static QList<LNG_Text_Pair> pairs;
    return pairs;
}

// The caption of a control: a label's or button's text, a group box's or menu's title, a menu
// item's text; a panel without a text of its own keeps it in its "Caption" property.
void Caption(QObject *control, const QString &text)
{
    // A name that matches no control ends here, so a table may list controls that the window does
    // not have at the moment.
    if (!control)
        return;
    // The first matching type decides. QAbstractButton covers push buttons, check boxes and radio
    // buttons alike. An object of none of these types gets the text as its "Caption" property,
    // which shows on screen only if its class reads that property.
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        group->setTitle(text);
    else if (auto *menu = qobject_cast<QMenu *>(control))
        menu->setTitle(text);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setText(text);
    else
        control->setProperty("Caption", text);
}

void Caption(const char *name, const QString &text)
{
    Caption(Find(name), text);
}

void Captions(const Caption_Pair *pairs, std::size_t count)
{
    // The fallback for a null key sits here: {"Label_GEN_RPM", nullptr} looks up the text of
    // Label_GEN_RPM. Loops that walk a table without this function have to do the same or use rows
    // that all have a key.
    for (std::size_t i = 0; i < count; ++i)
        Caption(pairs[i].control, LNG_Text_Or_Key(pairs[i].key ? pairs[i].key : pairs[i].control));
}

// Takes the row count from the array type, so a table can grow without a number to keep in step.
// It accepts real arrays only, not pointers.
template <std::size_t N>
void Captions(const Caption_Pair (&pairs)[N])
{
    Captions(pairs, N);
}

void Hint(const char *name, const QString &text)
{
    // Widgets and actions have separate setToolTip functions without a common base, hence the two
    // casts. Casting a null result gives null again, so an unknown name needs no test of its own.
    QObject *control = Find(name);
    if (auto *widget = qobject_cast<QWidget *>(control))
        widget->setToolTip(text);
    else if (auto *action = qobject_cast<QAction *>(control))
        action->setToolTip(text);
}

void Hints(const Hint_Keys &row, const QString &text)
{
    // Null entries are skipped rather than taken as the end of the row, so a gap between two names
    // does no harm.
    for (const char *name : row.controls)
        if (name)
            Hint(name, text);
}

// The code 0xB0 is the degree sign, so a temperature label reads as its translated name followed
// by ", °C".
const QString Degrees = QStringLiteral(", ") + QChar(0xB0) + QLatin1Char('C');   // not translated

// ---- Cache ----------------------------------------------------------------------------------------

struct Cache_Record
{
    QHash<QString, QString> texts;
};

Cache_Record &Cache()
{
    static Cache_Record cache;
    return cache;
}

// Fills the half-open range from..to, with to itself left out. Inserting replaces an existing
// entry, which is how a later pass changes the cached words to the new language.
void Cache_Fill(std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i)
        Cache().texts.insert(QLatin1String(Cached_Keys[i]), LNG_Text_Or_Key(Cached_Keys[i]));
}

QString Cached(const char *key)
{
    return LNG_Cached(QLatin1String(key));
}

// Reads the words from the loaded texts and not from the cache. The joined strings are the
// factor's name, a blank, the OBD_Fac or OBD_Avr word and " : ", so a value can be appended
// directly.
void Cache_Extras_Fill()
{
    LNG_Cached_Extras_Record &x = LNG_Cached_Extras;
    const QString ir = LNG_Text_Or_Key("OBD_Factor_IR") + QLatin1Char(' ');
    const QString pw = LNG_Text_Or_Key("OBD_Factor_PW") + QLatin1Char(' ');
    const QString fac = LNG_Text_Or_Key("OBD_Fac") + QStringLiteral(" : ");
    const QString avr = LNG_Text_Or_Key("OBD_Avr") + QStringLiteral(" : ");
    x.OBD_Factor_IR_Fac = ir + fac;
    x.OBD_Factor_IR_Avr = ir + avr;
    x.OBD_Factor_PW_Fac = pw + fac;
    x.OBD_Factor_PW_Avr = pw + avr;
    x.OBD_Controller_Label = QStringLiteral("OBD QV-R7");
}

// Each list has four entries: the untranslated "3" at index 0 and three translated texts at 1 to
// 3. The lists run in parallel, so a change in the number or order of one has to be made in the
// other as well.
void Engine_Off_Lists_Fill()
{
    LNG_Cached_Extras_Record &x = LNG_Cached_Extras;
    x.RPM_Engine_Off_Names = {QStringLiteral("3"), LNG_Text_Or_Key("CFG_RPM_Engine_Off_Name_1"), LNG_Text_Or_Key("CFG_RPM_Engine_Off_Name_2"),
                              LNG_Text_Or_Key("CFG_RPM_Engine_Off_Name_3")};
    x.RPM_Engine_Off_Data = {QStringLiteral("3"), LNG_Text_Or_Key("CFG_RPM_Engine_Off_Data_1"), LNG_Text_Or_Key("CFG_RPM_Engine_Off_Data_2"),
                             LNG_Text_Or_Key("CFG_RPM_Engine_Off_Data_3")};
}

// ---- The pass, page by page -----------------------------------------------------------------------

void Info_And_Work_Mode()
{
    // Info line: without a controller "Disconnect"; with one the link rewrites the line.
    if (!Link_Is_Connected())
        Caption("Label_INF_Error", LNG_Text_Or_Key("Panel_ConnectStatus_Not_Connect"));
    else
        Window_Texts().Info_Line_Update();

    Caption("Button_GEN_Status", LNG_Text_Or_Key("Button_WorkMode"));
    // Only the values 1, 2 and 4 have a text of their own. For another value, 0 or 3 for instance,
    // the label is not touched at all.
    switch (Window_Texts().Work_Mode()) {
    case 1: Caption("Label_GEN_Status", LNG_Text_Or_Key("Panel_WorkMode_Petrol")); break;
    case 2: Caption("Label_GEN_Status", LNG_Text_Or_Key("Panel_WorkMode_Automat")); break;
    case 4: Caption("Label_GEN_Status", LNG_Text_Or_Key("Panel_WorkMode_Gas")); break;
    default: break;   // keeps its caption
    }
}

void Indicator_Column()
{
    Captions(Indicator_Captions);
    // The unit words come from the cache, so the early Cache_Fill has to run before this routine.
    // After an earlier pass the keys are already present, and without a new fill the units would
    // stay in the former language.
    const QString ms = QStringLiteral(", ") + Cached("Dim_MS_Short");
    Caption("Label_GEN_GI", LNG_Text_Or_Key("Gas") + ms);
    Caption("Label_GEN_PI", LNG_Text_Or_Key("Petrol") + ms);
    Caption("Label_GEN_TVap", LNG_Text_Or_Key("Label_GEN_TempVap") + Degrees);
    Caption("Label_GEN_TGas", LNG_Text_Or_Key("Label_GEN_TempGas") + Degrees);
    Caption("Label_GEN_TIn", LNG_Text_Or_Key("Label_GEN_TempInside") + Degrees);
    const QString bar = QStringLiteral(", ") + Cached("Dim_Bar_Long");
    Caption("Label_GEN_PVap", LNG_Text_Or_Key("Label_GEN_PressureVap") + bar);
    Caption("Label_GEN_PColl", LNG_Text_Or_Key("Label_GEN_PressureCollector") + bar);
    Caption("Label_GEN_PDiff", LNG_Text_Or_Key("Label_GEN_PressureDifferent") + bar);
    const QString volt = QStringLiteral(", ") + Cached("Dim_Volt_Short");
    Caption("Label_GEN_Power", LNG_Text_Or_Key("Label_GEN_Power") + volt);
    Caption("Label_GEN_LS", LNG_Text_Or_Key("Label_GEN_Liambda") + volt);
    // The marks around the word are fixed text and the same in each language; only the middle part
    // is looked up.
    Caption("Label_GEN_JET", QStringLiteral(">0< / ") + LNG_Text_Or_Key("Label_GEN_Jets") + QStringLiteral(" / <0>"));
    // Page buttons without a key of their own.
    Caption("Button_TAB", QStringLiteral("MAP (rpm)"));
    Caption("Button_OBD", QStringLiteral("OBD"));
}

// "T" - Transmit, "R" - Receive: the hot-key letter in front of the text.
QString Hot_Key_Caption(char letter, const char *key)
{
    // Hot_Key_Caption('T', key) gives "T" - and then the text, with the quotes shown on the
    // button. The translated text is appended after arg has run, so a percent sign followed by a
    // digit in a translation is left alone. The letter is only displayed here; no shortcut is set.
    return QStringLiteral("\"%1\" - ").arg(QLatin1Char(letter)) + LNG_Text_Or_Key(key);
}

// The shared tables come first and the composed captions after them. This routine also rebuilds
// the RPM source list and calls out to other subsystems, which may replace controls in the middle
// of the pass; the guarded pointers of Control_Index allow for that.
void Configuration_Page()
{
    Captions(CFG_Captions);
    // Applied after the table, so a control that is in both ends up with the handed-over key.
    // LNG_CFG_Captions_Add does not compare its pairs with CFG_Captions, so this order alone
    // settles which one shows.
    for (const LNG_Text_Pair &pair : Added_CFG_Captions())
        Caption(pair.Control.toLatin1().constData(), LNG_Text_Or_Key(pair.Key));
    Caption("Button_CFG_Transmit", Hot_Key_Caption('T', "Button_CFG_Transmitt"));
    Caption("Button_CFG_Receive", Hot_Key_Caption('R', "Button_CFG_Receiv"));
    const QString bar = LNG_Text_Or_Key("Dim_Bar_Long");
    // The unit stands in brackets before the sign: with the words "Pressure" and "bar" the caption
    // would read "Pressure (bar) >".
    Caption("Label_CFG_GPG_BO_PressH", LNG_Text_Or_Key("Label_CFG_BO_Press_High") + QStringLiteral(" (") + bar + QStringLiteral(") >"));
    Caption("Label_CFG_GPG_BO_PressL", LNG_Text_Or_Key("Label_CFG_BO_Press_Low") + QStringLiteral(" (") + bar + QStringLiteral(") <"));
    // There is no blank in front of the bracket, unlike the pressure captions above, so the unit
    // follows the looked-up text directly.
    const QString ms = QLatin1Char('(') + LNG_Text_Or_Key("Dim_MS_Short") + QLatin1Char(')');
    Caption("Label_CFG_GPG_BO_Period", LNG_Text_Or_Key("Label_CFG_BO_Gas_Period") + ms);
    Caption("Label_CFG_GPG_BO_Pulse", LNG_Text_Or_Key("Label_CFG_BO_Gas_Pulse") + ms);
    // Captions that end in " >". The loop below uses the key as it is, without the fallback of
    // Captions, so each row here needs a key of its own; the same holds for the " <" table.
    static const Caption_Pair more[] = {
        {"Label_CFG_TVapPG", "Label_CFG_PG_Temper"},
        {"Label_CFG_PDiffPG", "Label_CFG_PG_Pressure"},
        {"Label_CFG_RpmPG", "Label_CFG_PG_RPM"},
        {"Label_CFG_PDiffHighGP", "Label_CFG_GP_Pressure"},
        {"Label_CFG_GPG_RPM_PW_Petrol", "Label_CFG_GP_RPM_Petrol"},
        {"Label_CFG_PI_Enrich_Power_RPM", "Label_CFG_Enrichment_Petrol_RPM"},
        {"Label_CFG_PI_Enrich_Power_Time", "Label_CFG_Enrichment_Petrol_mls"},
    };
    for (const Caption_Pair &p : more)
        Caption(p.control, LNG_Text_Or_Key(p.key) + QStringLiteral(" >"));
    // Some keys stand in both tables: Label_CFG_GP_Pressure ends in " >" on Label_CFG_PDiffHighGP
    // and in " <" on Label_CFG_PDiffLowGP. The sign is what tells the two labels apart, so it must
    // not be moved into the translated text.
    static const Caption_Pair less[] = {
        {"Label_CFG_PDiffLowGP", "Label_CFG_GP_Pressure"},
        {"Label_CFG_TVapGP", "Label_CFG_GP_TempVap"},
        {"Label_CFG_GPG_RPM_PW_Gas", "Label_CFG_GP_RPM_Gas"},
        {"Label_CFG_GPG_RPM_IR_Petrol", "Label_CFG_GP_RPM_Petrol"},
        {"Label_CFG_GI_Season", "Label_CFG_Inject_Auto"},
        {"Label_CFG_PI_Enrich_Press_Drop", "Label_CFG_PI_Enrich_Pet_Vacuum"},
    };
    for (const Caption_Pair &p : less)
        Caption(p.control, LNG_Text_Or_Key(p.key) + QStringLiteral(" <"));
    // The firmware variant's text is written after the pass by the configuration editor.
    Caption("Label_CFG_PrechTempPG", LNG_Text_Or_Key("Label_CFG_PG_Preheating_TempGas"));

    // The engine-off RPM sources and the RPM-source list built from them.
    Engine_Off_Lists_Fill();
    // Engine_Off_Lists_Fill has to come first, as the list is built from the names it has just
    // stored. In the other order the list would show the previous language, or nothing on the
    // first pass.
    Config_Texts().RPM_Source_List_Build();
    Config_Texts().RPM_Source_Ranges_Apply();

    // Correction diagram: units beside the captions just given.
    const QString diff_press = LNG_Text_Or_Key("GroupBox_CFG_DiffPress"), diff_supp = LNG_Text_Or_Key("Label_CFG_Supp_DiffPress_Dim");
    // The unit word diff_supp is used once more for the vacuum caption below, so both labels show
    // the same unit.
    Caption("Label_CFG_Fac_DD_DiffPress", diff_press + QStringLiteral(", ") + diff_supp);
    Caption("Label_CFG_Fac_DD_Power", LNG_Text_Or_Key("GroupBox_CFG_Power") + QStringLiteral(", ") + LNG_Text_Or_Key("Label_CFG_Supp_Lambda_Dim"));
    // The calibration words are cached only with the calibration page, later in the pass: the
    // vacuum caption takes its word in the language being applied, not the one of the last pass.
    Caption("Label_CFG_Fac_DD_Vacuum", LNG_Text_Or_Key("Label_CLB_Vacuum") + QStringLiteral(", ") + diff_supp);
    Caption("Label_CFG_Fac_DD_Support", LNG_Text_Or_Key("Label_CFG_Support"));
    Caption("Label_CFG_Fac_DD_Temp", LNG_Text_Or_Key("Label_GEN_Temp") + Degrees);

    // The gas-level sensor mode in the language (mode 0 leaves an empty hint).
    Window_Texts().GEN_Update_Level_Mode();
    // The RPM signal tool re-texts its window (while it is active).
    Calibration_Language().RPM_Form_Translate();
}

void Car_Data()
{
    Captions(Car_Captions);
    // Uses the cached unit, so it depends on the early Cache_Fill just as the indicator column
    // does. The result is the word for mileage with the unit in brackets.
    Caption("Label_Car_Data_Mils", LNG_Text_Or_Key("Mileage") + QStringLiteral(" (") + Cached("Dim_Km_Short") + QLatin1Char(')'));
}

void Calibration_Page()
{
    Captions(CLB_Captions);
    Caption("Button_CLB_Transmit", Hot_Key_Caption('T', "Button_CLB_Transmitt"));
    Caption("Button_CLB_Receive", Hot_Key_Caption('R', "Button_CLB_Receiv"));
    // Stores the six late keys, and has to come before the Cached call that follows. LNG_Cached
    // looks a text up afresh only when the key is absent, so from the second pass on the axis
    // caption would otherwise keep the word of the former language.
    Cache_Fill(Cached_Count - Cached_Late, Cached_Count);
    Caption("Label_CLB_X_Down", Cached("Label_CLB_Petrol_Point") + QStringLiteral(", ") + Cached("Dim_MS_Short"));
    Calibration_Language().CLB_Axis_Captions();
}

void RPM_Table_Page()
{
    Captions(TAB_Captions);
    // Shares the texts of the configuration page's transmit and receive buttons, so a change to
    // those keys alters both pages.
    Caption("Button_TAB_RPM_Transmit", Hot_Key_Caption('T', "Button_CFG_Transmitt"));
    Caption("Button_TAB_RPM_Receive", Hot_Key_Caption('R', "Button_CFG_Receiv"));
}

void Oscilloscope_Page()
{
    Captions(OSC_Captions);
    // Both buttons use one key and differ only in the number added, so a translation must not
    // contain a number itself.
    Caption("Button_OSC_File_Load_1", LNG_Text_Or_Key("Button_OSC_FromFile") + QStringLiteral(" 1"));
    Caption("Button_OSC_File_Load_2", LNG_Text_Or_Key("Button_OSC_FromFile") + QStringLiteral(" 2"));
    // The channel labels name the quantity each channel shows; a channel without a name keeps its
    // caption.
    const auto channel = [](const char *name, const QString &text) {
        // Without this test, an empty name coming from the diagnostics side would blank the label.
        if (!text.isEmpty())
            Caption(name, text);
    };
    // Five channels ask the diagnostics side for their names. The gas, petrol and RPM channels
    // have fixed texts and are done by OSC_Captions above.
    channel("Label_OSC_View_TempVap", Diagnostics_Language().OSC_Slot_Caption_TempVap());
    channel("Label_OSC_View_TempGas", Diagnostics_Language().OSC_Slot_Caption_TempGas());
    channel("Label_OSC_View_PressDiff", Diagnostics_Language().OSC_Slot_Caption_PressDiff());
    channel("Label_OSC_View_PressColl", Diagnostics_Language().OSC_Slot_Caption_PressColl());
    channel("Label_OSC_View_Lambda", Diagnostics_Language().OSC_Slot_Caption_Lambda());
}

// The start prompt is written only while no auto-calibration runs: a running one shows its own
// prompt, which a language change must not replace.
bool ACB_Running()
{
    // Registered is tested first, so without a registered calibration interface the answer is
    // false and the interface is not called. A pressed begin button is what counts as running.
    return Calibration_Language.Registered() && Calibration_Language().ACB_Begin_Down();
}

void Auto_Calibration_Panel()
{
    // Like Captions, but the prompt row is passed over while a calibration runs; the other rows
    // are written either way. The running state is asked for again on each row.
    for (const Caption_Pair &p : ACB_Captions)
        if (!(ACB_Running() && qstrcmp(p.control, "Label_ACB_Message") == 0))
            Caption(p.control, LNG_Text_Or_Key(p.key ? p.key : p.control));
    Caption("Panel_ACB_Error", LNG_Text_Or_Key("TabSheet_ACB_AutoCalibration") + QLatin1Char(' ') + LNG_Text_Or_Key("ACB_TabSheet_Panel"));
}

void Errors_Page()
{
    Captions(ERR_Captions);
    Caption("Button_ERR_Erase", LNG_Text_Or_Key("Button_ERR_Clear") + QLatin1Char(' ') + LNG_Text_Or_Key("Errors"));
}

// Three of these labels take their unit from the cache, so the early Cache_Fill must have run; the
// range label has a fixed ",%" instead.
void Learned_Map()
{
    Captions(DIC_Captions);
    Caption("Label_DIC_Range", LNG_Text_Or_Key("OBD_Range") + QStringLiteral(",%"));
    Caption("Label_DIC_Sensitivity", LNG_Text_Or_Key("OBD_Sensitivity") + QStringLiteral(", ") + Cached("Dim_Sec_Long"));
    Caption("Label_DIC_Idle_Run", LNG_Text_Or_Key("OBD_Idle_Run") + QStringLiteral(", ") + Cached("Dim_MS_Short"));
    Caption("Label_DIC_Vacuum", LNG_Text_Or_Key("OBD_Vacuum") + QStringLiteral(", ") + Cached("Dim_Bar_Long"));
}

} // namespace

// ---- Cache ----------------------------------------------------------------------------------------

QString LNG_Cached(const QString &key)
{
    // A key that was not cached is looked up directly, so callers may pass any key. A cached word
    // stays as the last fill left it, even when the language setting has changed since.
    const auto it = Cache().texts.constFind(key);
    return it != Cache().texts.constEnd() ? it.value() : LNG_Text_Or_Key(key);
}

// Returns the keys in table order, whether or not a pass has filled them yet.
QStringList LNG_Cached_Keys()
{
    QStringList keys;
    for (const char *key : Cached_Keys)
        keys << QLatin1String(key);
    return keys;
}

// ---- Hints ----------------------------------------------------------------------------------------

void LNG_Apply_Page_Hints()
{
    // The variable looks unused, but Find works through it. LNG_Apply_Menus calls this routine
    // without an index, in which case this one does the walk; inside LNG_Apply_Main it stays empty
    // and the outer index serves.
    const Control_Index index;
    for (const Hint_Keys &row : Page_Hints) {
        QString text = Text_Wrap_Hint(LNG_Text_Or_Key(row.key), Settings.Hint_Length);
        // The hot-key prefix is added after the wrapping, so its six characters are not counted
        // against Hint_Length and the first line can come out that much longer.
        if (qstrcmp(row.key, "Button_OSC_Begin_Hint") == 0)
            text = QStringLiteral("\"S\" - ") + text;
        Hints(row, text);
    }
}

namespace {

QList<LNG_Text_Pair> &Added_CFG_Hints()
{
    static QList<LNG_Text_Pair> pairs;
    return pairs;
}

} // namespace

// The first key given for a control stays; later pairs for the same control are ignored, also
// within one call, because the list is searched again for each pair. Calling this repeatedly with
// the same pairs is therefore harmless. Nothing is shown until the next pass that writes the
// configuration page.
void LNG_CFG_Captions_Add(const QList<LNG_Text_Pair> &pairs)
{
    QList<LNG_Text_Pair> &added = Added_CFG_Captions();
    for (const LNG_Text_Pair &pair : pairs)
        if (std::none_of(added.cbegin(), added.cend(), [&pair](const LNG_Text_Pair &p) { return p.Control == pair.Control; }))
            added.append(pair);
}

// Stricter than the caption version: a pair is also refused when its control already stands in
// CFG_Hints. The table and the added list thus never name the same control, and the order in which
// LNG_Apply_CFG_Hints walks them makes no difference.
void LNG_CFG_Hints_Add(const QList<LNG_Text_Pair> &pairs)
{
    QList<LNG_Text_Pair> &added = Added_CFG_Hints();
    // A caption shared with a control still listed below keeps that row's key.
    const auto listed = [](const QString &control) {
        for (const Hint_Keys &row : CFG_Hints)
            for (const char *name : row.controls)
                if (name && control == QLatin1String(name))
                    return true;
        return false;
    };
    for (const LNG_Text_Pair &pair : pairs) {
        // The added list is searched before the table, and a match in either one drops the pair
        // without notice.
        const bool known = std::any_of(added.cbegin(), added.cend(),
                                       [&pair](const LNG_Text_Pair &p) { return p.Control == pair.Control; })
                           || listed(pair.Control);
        if (!known)
            added.append(pair);
    }
}

// Sets the hints as they are, without the wrapping used for the page hints. It needs the language
// texts loaded, and it also writes the standard preheating hint, which is why the passes call
// CFG_Variant_Preheating_Label afterwards.
void LNG_Apply_CFG_Hints()
{
    const Control_Index index;
    for (const Hint_Keys &row : CFG_Hints)
        Hints(row, LNG_Text_Or_Key(row.key));
    for (const LNG_Text_Pair &pair : Added_CFG_Hints())
        Hint(pair.Control.toLatin1().constData(), LNG_Text_Or_Key(pair.Key));
    // This hint joins two texts with a full stop and a blank, which a row with a single key can't
    // express. It is written last, so it also wins over a pair added for the same control.
    Hint("Label_CFG_GPG_RPM_PW_Petrol", LNG_Text_Or_Key("GP_RPM_Temp_Hint") + QStringLiteral(". ") + LNG_Text_Or_Key("GP_RPM_Petrol_Hint"));
}

// ---- The tables -----------------------------------------------------------------------------------

namespace {

template <std::size_t N>
void Pairs_Add(QList<LNG_Text_Pair> &out, const Caption_Pair (&pairs)[N])
{
    // A null key is replaced by the control's name as in Captions, so the pairs returned match
    // what the pass really looks up.
    for (const Caption_Pair &p : pairs)
        out.append({QLatin1String(p.control), QLatin1String(p.key ? p.key : p.control)});
}

template <std::size_t N>
QList<LNG_Text_Pair> Hint_Pairs(const Hint_Keys (&rows)[N])
{
    // Turns each row around into one pair per control, with the control first and the key second:
    // the Level_Hint row alone gives ten pairs with the same key.
    QList<LNG_Text_Pair> out;
    for (const Hint_Keys &row : rows)
        for (const char *name : row.controls)
            if (name)
                out.append({QLatin1String(name), QLatin1String(row.key)});
    return out;
}

} // namespace

// Lists the table captions and the added ones, in table order. Captions composed in code, with
// units, signs or hot-key letters, are not among them. A control that is both in CFG_Captions and
// in the added list appears twice, and the later pair is the one a pass leaves on screen.
QList<LNG_Text_Pair> LNG_Caption_Pairs()
{
    QList<LNG_Text_Pair> out;
    Pairs_Add(out, Indicator_Captions);
    Pairs_Add(out, CFG_Captions);
    out += Added_CFG_Captions();
    Pairs_Add(out, Car_Captions);
    Pairs_Add(out, CLB_Captions);
    Pairs_Add(out, TAB_Captions);
    Pairs_Add(out, OSC_Captions);
    Pairs_Add(out, ACB_Captions);
    Pairs_Add(out, ERR_Captions);
    Pairs_Add(out, DIC_Captions);
    return out;
}

QList<LNG_Text_Pair> LNG_Page_Hint_Pairs()
{
    return Hint_Pairs(Page_Hints);
}

// The added pairs follow the table. Label_CFG_GPG_RPM_PW_Petrol gets its joined hint in code, so
// the table gives no pair for it.
QList<LNG_Text_Pair> LNG_CFG_Hint_Pairs()
{
    return Hint_Pairs(CFG_Hints) + Added_CFG_Hints();
}

// ---- The passes -----------------------------------------------------------------------------------

void LNG_Apply_Main()
{
    // Has to outlive the whole pass: the page routines below hold no index of their own and would
    // otherwise find nothing. It is gone when the function returns, so whatever the caller runs
    // next sees newly built controls.
    const Control_Index index;
    // Comes before the pages because they read unit words through Cached. The late keys are left
    // to Calibration_Page, so code that reads them earlier in the pass gets the words of the
    // previous one.
    Cache_Fill(0, Cached_Count - Cached_Late);
    Cache_Extras_Fill();
    Info_And_Work_Mode();
    Indicator_Column();
    Configuration_Page();
    Car_Data();
    Calibration_Page();
    RPM_Table_Page();
    Oscilloscope_Page();
    Auto_Calibration_Panel();
    Errors_Page();
    Loader_Captions().LDR_Captions_Translate();
    LNG_Apply_Page_Hints();
    LNG_Apply_CFG_Hints();
    Learned_Map();
    Calibration_Language().DIC_Texts_Load();
    Window_Texts().Menu_Translate();
}

// The texts are loaded for the main pass and released before the remaining calls. Those run last
// because some of them replace what the pass has written: CFG_Variant_Preheating_Label puts the
// firmware variant's text over the standard one from Configuration_Page.
void LNG_Apply_All()
{
    LNG_Load();
    LNG_Apply_Main();
    LNG_Free();
    // Each of these brackets its own lookups.
    Calibration_Settings().ACB_Type_List_Build();
    Calibration_Language().ADJ_Script_Names_Load();
    Config_Texts().CFG_Variant_Preheating_Label();
    Diagnostics_Language().OBD_Page_Translate();
    Config_Texts().CFG_Navigator_Hints();
    Window_Texts().ERR_Range_Captions();
    Window_Texts().GEN_Update_Caption();
}

// The smaller pass for the configuration page, the car data and the learned map. It refreshes the
// early cache because those routines take units from it, but it leaves the six calibration words
// alone; Configuration_Page looks its vacuum word up directly and does not depend on them.
void LNG_Apply_CFG_Page()
{
    LNG_Load();
    {
        // The inner block ends the index before the texts are released and the editor's own
        // routines run. If it lived on, their lookups would use this snapshot and miss controls
        // created after it was taken.
        const Control_Index index;
        Cache_Fill(0, Cached_Count - Cached_Late);
        Cache_Extras_Fill();
        Configuration_Page();
        Car_Data();
        LNG_Apply_CFG_Hints();
        Learned_Map();
    }
    LNG_Free();
    // Has to follow the block above, which has just written the standard preheating caption and
    // hint that this call adjusts to the firmware variant.
    Config_Texts().CFG_Variant_Preheating_Label();
    Config_Texts().CFG_Navigator_Hints();
}

void LNG_Apply_Menus()
{
    // The setting is changed only for the length of this function. The old value has to be kept
    // before the swap and put back as the last step, or the whole program would go on in English.
    const QString language = Settings.Language;
    // The swap comes before LNG_Load and lasts beyond LNG_Free, so the oscilloscope, type list and
    // script name calls further down also run under the English setting.
    if (Settings.English_Menu)
        Settings.Language = QStringLiteral("English");
    LNG_Load();
    // Brings its own index. The word cache is not refilled here, so LNG_Cached goes on giving the
    // words of the last pass that did fill it.
    LNG_Apply_Page_Hints();
    Window_Texts().Menu_Translate();
    LNG_Free();
    Diagnostics_Language().OSC_Scale_Labels_Text();
    Diagnostics_Language().OSC_Image_Redraw();
    Calibration_Settings().ACB_Type_List_Build();
    Calibration_Language().ADJ_Script_Names_Load();
    Settings.Language = language;
}

void LNG_Apply_Pages()
{
    // The font settings are read again before the oscilloscope labels and image are drawn anew.
    Settings_Font_Reload();
    Diagnostics_Language().OSC_Scale_Labels_Text();
    Diagnostics_Language().OSC_Image_Redraw();
    // Applies the same rule as Auto_Calibration_Panel: the prompt of a running calibration stays.
    // The index is built inside the branch, so the widget tree is not walked when there is nothing
    // to write, and it is gone before YW_Functions_Build runs.
    if (!ACB_Running()) {
        const Control_Index index;
        Caption("Label_ACB_Message", LNG_Text_Or_Key("ACB_Prompt_Start"));
    }
    Config_Texts().YW_Functions_Build();
}
